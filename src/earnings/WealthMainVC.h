#pragma once

#include "api/HttpClient.h"
#include "earnings/WalletRecords.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

#include "platform/lists/RefreshControl.h"

namespace earnings {

// The wallet page "我的钱包": the withdrawable balance and the total income, and the doors to the
// income list, the bank card, the shop preview, share-for-rewards and the distribution picker.
// The figures are asked for when the page loads, on every pull and whenever the page comes back
// into view (money may have moved below it). Each answer is handled as the answer of the request
// that asked: a quiet refresh never ends the indicator of a shown one, nor speaks for it.
class WealthMainVC : public ui::UIBaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    WealthMainVC();
    static std::shared_ptr<WealthMainVC> init() { return std::make_shared<WealthMainVC>(); }

    void leftBarBtnAction(platform::Button* sender) override;
    void getData();
    // The figures again without the progress indicator (coming back to the page): a success
    // text left by the screen that closed stays readable, and a failure here says nothing.
    void refreshQuietly();
    // The bank-card row: asks whether a card is bound, under the indicator without text. A tap
    // while the check runs is ignored.
    void checkBankCard();

    QString lBalance() const { return m_lBalance; }
    QString lCumulativeRevenue() const { return m_lCumulativeRevenue; }
    platform::TableView* mainTableView() const { return m_mainTableView; }
    platform::RefreshControl* refreshControl() const { return m_refreshControl; }
    bool isCheckingCard() const { return m_checkingCard; }

    int numberOfSectionsInTableView(platform::TableView&) override { return 4; }
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView&, int section) override;
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.00001; }
    QWidget* viewForHeaderInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The answer of a wallet request; `shown`: the request put up the indicator and the spinner.
    void walletAnswered(bool shown, bool status, const api::Answer& result);
    void cardChecked(bool status, const api::Answer& result);
    void openShopPreview();

    // What the last answer gave, or what an earlier one did ("--" before any).
    QString m_lBalance = lastWalletFigures().balance;
    QString m_lCumulativeRevenue = lastWalletFigures().gross;
    QPointer<platform::TableView> m_mainTableView;
    QPointer<platform::RefreshControl> m_refreshControl;
    bool m_checkingCard = false;
    bool m_appeared = false;
};

}  // namespace earnings
