#pragma once

#include "api/HttpClient.h"
#include "earnings/BalanceOutDelegate.h"
#include "earnings/WalletRecords.h"
#include "platform/lists/TableView.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <vector>

#include "platform/views/Label.h"
#include "ui/NoResurceView.h"

namespace earnings {

// "余额转出申请": the incomes not yet transferred (up to 100); the broker ticks some, sees their
// exact total and applies for one transfer of them. Nothing goes out unless something is ticked
// and the total is above zero, and the total sent is the one on screen.
class BalanceOutViewController : public ui::UIBaseViewController,
                                 public api::HttpClientDlegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    BalanceOutViewController();
    static std::shared_ptr<BalanceOutViewController> init() { return std::make_shared<BalanceOutViewController>(); }

    // Not owned: the income list that reloads after an accepted application.
    void setBalanceOutDelegate(std::weak_ptr<BalanceOutDelegate> delegate) { m_delegate = std::move(delegate); }

    void leftBarBtnAction(platform::Button* sender) override;
    void getData();
    void getwealthGetincomelistWithStatus(bool status, const api::Answer& result) override;
    // Ticks or unticks the income of a row.
    void toggleRow(int row);
    // The "余额转出" button. A tap while an application is out is ignored. A failed, unreadable or
    // refused application keeps the ticks and the total for another try; the server refuses an
    // application of incomes it already took, so an answer lost on its way back pays out once, and
    // that refusal of incomes a lost application held is told as the application's success.
    void balanceOkAction();
    void getwealthAccounttransferWithStatus(bool status, const api::Answer& result) override;

    const WithdrawalSelection& selection() const { return m_selection; }
    int rowCount() const { return int(m_rows.size()); }
    // The income a row lists ("" past the rows).
    QString incomeIdAt(int row) const { return row >= 0 && row < rowCount() ? m_rows[size_t(row)].id : QString(); }
    bool isApplying() const { return m_applying; }
    platform::TableView* mainTable() const { return m_mainTable; }
    platform::Label* totalLabel() const { return m_label1; }
    ui::NoResurceView* placeholder() const { return m_placeholder; }
    // The total text of the label under the rows ("共计  0.00"), also while it is scrolled away.
    QString totalShown() const { return m_totalText; }

    int numberOfSectionsInTableView(platform::TableView&) override { return m_rows.empty() ? 0 : 2; }
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 50; }
    qreal heightForHeaderInSection(platform::TableView&, int section) override { return section == 0 ? 10 : 0.1; }
    qreal heightForFooterInSection(platform::TableView&, int section) override;
    QWidget* viewForFooterInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void sunBalance();
    void askIncomesAgain();
    void incomesAskedAgain(bool status, const api::Answer& result);

    std::weak_ptr<BalanceOutDelegate> m_delegate;
    std::vector<WithdrawalRow> m_rows;
    std::vector<QJsonObject> m_incomes;
    WithdrawalSelection m_selection;
    bool m_applying = false;
    // The incomes of the application out (or last answered).
    QStringList m_sentIds;
    QString m_totalText;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::Label> m_label1;
    QPointer<ui::NoResurceView> m_placeholder;
};

}  // namespace earnings
