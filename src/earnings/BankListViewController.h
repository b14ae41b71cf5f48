#pragma once

#include "earnings/BankListDelegate.h"
#include "platform/lists/TableView.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace earnings {

// "选择银行": the ten banks a card may belong to, each with its logo. A tap hands the bank to the
// form and goes back.
class BankListViewController : public ui::UIBaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    BankListViewController();
    // Not owned: the form that opened the list.
    void setBankListDelegate(std::weak_ptr<BankListDelegate> delegate) { m_delegate = std::move(delegate); }
    void leftBarBtnAction(platform::Button* sender) override;
    platform::TableView* mainTable() const { return m_mainTable; }

    int numberOfRowsInSection(platform::TableView&, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::weak_ptr<BankListDelegate> m_delegate;
    QPointer<platform::TableView> m_mainTable;
};

}  // namespace earnings
