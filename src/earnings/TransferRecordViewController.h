/*
 * Declares the screen that lists transfers; it holds the table and the binder that feeds it, and
 * starts loading by itself once its view is loaded.
 */
#pragma once

#include "earnings/WalletRecords.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace earnings {

// "转账记录": the transfers of the broker's earnings to the card, page by page. Read only.
class TransferRecordViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    TransferRecordViewController();
    // The screen must live in a shared_ptr, because viewDidLoad() takes a weak reference to it.
    static std::shared_ptr<TransferRecordViewController> init()
    {
        return std::make_shared<TransferRecordViewController>();
    }
    void leftBarBtnAction(platform::Button* sender) override;
    // Loads the list afresh; valid only after viewDidLoad() has created the binder.
    void getData();

    ui::PagedListBinder<TransferRecord>* list() const { return m_list.get(); }
    platform::TableView* mainTable() const { return m_mainTable; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::PagedListBinder<TransferRecord>> m_list;
    QPointer<platform::TableView> m_mainTable;
};

}  // namespace earnings
