#pragma once

#include "api/HttpClient.h"
#include "earnings/BalanceOutDelegate.h"
#include "earnings/WalletRecords.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace earnings {

// "账户详情": the balance and total income, then every income page by page with its transfer
// state. The withdraw button checks for a bound card first; "转账记录" opens the records.
class AccountsBalanceViewController : public ui::UIBaseViewController, public BalanceOutDelegate {
    Q_OBJECT
public:
    AccountsBalanceViewController();
    static std::shared_ptr<AccountsBalanceViewController> init()
    {
        return std::make_shared<AccountsBalanceViewController>();
    }

    // The earnings page's figures as shown when the broker tapped.
    void setLBalance(const QString& text) { m_lBalance = text; }
    void setLCumulativeRevenue(const QString& text) { m_lCumulativeRevenue = text; }

    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    void getData();
    // The withdraw button: asks whether a card is bound, under the indicator without text. A tap
    // while the check runs is ignored.
    void balanceOutAction();
    void BalanceOutWithRefresh(bool refresh) override;

    ui::PagedListBinder<IncomeRow>* list() const { return m_list.get(); }
    platform::TableView* mainTable() const { return m_mainTable; }
    platform::Label* alancelabel() const { return m_alancelabel; }
    platform::Label* cumulativeRevenueLabel() const { return m_cumulativeRevenueLabel; }
    platform::Button* balanceOut() const { return m_balanceOut; }
    bool isCheckingCard() const { return m_checkingCard; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void cardChecked(bool status, const api::Answer& result);
    void walletAnswered(bool status, const api::Answer& result);
    void showRowsState();

    QString m_lBalance;
    QString m_lCumulativeRevenue;
    std::shared_ptr<ui::PagedListBinder<IncomeRow>> m_list;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::Label> m_alancelabel;
    QPointer<platform::Label> m_cumulativeRevenueLabel;
    QPointer<platform::Button> m_balanceOut;
    bool m_checkingCard = false;
};

}  // namespace earnings
