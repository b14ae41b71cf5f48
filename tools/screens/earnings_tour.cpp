// The wallet screens: earnings page, income list, withdrawal, records, bank card, card form,
// bank list and both rankings, as the demo broker sees them.
#include "ScreenTour.h"

#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/BankListViewController.h"
#include "earnings/LeaderboardViewController.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/TransferRecordViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WealthMainVC.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/SecretStore.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "platform/lists/TableView.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

namespace {

// Signed in as the demo broker by the stored name and hash, on a stack with a plain root.
std::shared_ptr<platform::NavigationController> walletStack()
{
    support::SettingsStore::instance().open(platform::Application::instance()->dataDir() + "/settings.json",
                                            std::make_shared<platform::MemorySecretStore>());
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"), "lpassword");
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("王晓明"), "lname");
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    return nav;
}

// Pushes the screen and waits until its first answer is in.
template <class T>
std::shared_ptr<T> shown(const std::shared_ptr<platform::NavigationController>& nav, std::shared_ptr<T> screen)
{
    nav->pushViewController(screen, false);
    screens::waitForRest();
    qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }, 8000);
    screens::waitForRest();
    return screen;
}

screens::Register walletStop{70, "earnings-wallet", [](screens::TourContext& c) {
    auto nav = walletStack();
    auto wallet = shown(nav, earnings::WealthMainVC::init());
    c.shot("earnings-page");
    // Opened as the wallet page and the income list open them: with the page's figures, and the
    // list told of the withdrawal.
    auto list = earnings::AccountsBalanceViewController::init();
    list->setLBalance(wallet->lBalance());
    list->setLCumulativeRevenue(wallet->lCumulativeRevenue());
    shown(nav, list);
    c.shot("income-list");
}};

// A stop of its own: a check that runs the stop above again (its income list's withdraw button
// closes the list when the card check fails) sends no withdrawal each time. The withdrawal lies over
// the wallet page and the income list, opened as the app opens them, so that what it changes shows
// on the screens under it.
screens::Register withdrawalStop{70, "earnings-withdrawal", [](screens::TourContext& c) {
    auto nav = walletStack();
    auto wallet = shown(nav, earnings::WealthMainVC::init());
    auto list = earnings::AccountsBalanceViewController::init();
    list->setLBalance(wallet->lBalance());
    list->setLCumulativeRevenue(wallet->lCumulativeRevenue());
    shown(nav, list);
    auto withdrawal = earnings::BalanceOutViewController::init();
    withdrawal->setBalanceOutDelegate(list);
    shown(nav, withdrawal);
    withdrawal->toggleRow(0);
    withdrawal->toggleRow(2);
    screens::waitForRest();
    c.shot("withdrawal");
    // The total and the button stand under the last income.
    auto* table = withdrawal->mainTable();
    table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentSize().height() - table->height())));
    screens::waitForRest();
    c.shot("withdrawal-total");
    withdrawal->balanceOkAction();
    qorvtest::waitFor([] { return platform::AlertView::topAlert() != nullptr; }, 8000);
    qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }, 8000);
    screens::waitForRest();
    c.shot("withdrawal-accepted");
    platform::AlertView::dismissAll();
    shown(nav, earnings::TransferRecordViewController::init());
    c.shot("transfer-records");
}};

screens::Register cardStop{71, "earnings-card", [](screens::TourContext& c) {
    auto nav = walletStack();
    auto card = shown(nav, earnings::MyAccountsViewController::init());
    c.shot("bank-card");
    card->rightBarBtnAction(nullptr);
    screens::waitForRest();
    c.shot("bank-card-form");
    if (auto form = std::dynamic_pointer_cast<earnings::UpdateAccountsViewController>(nav->topViewController())) {
        form->openBankList();
        screens::waitForRest();
        c.shot("bank-list");
    }
    nav->popToRootViewController(false);
    shown(nav, earnings::UpdateAccountsViewController::initForAdding());
    c.shot("bank-card-add");
}};

screens::Register rankingStop{72, "earnings-leaderboard", [](screens::TourContext& c) {
    auto nav = walletStack();
    auto board = shown(nav, earnings::LeaderboardViewController::init());
    c.shot("leaderboard-clients");
    board->segmentedControl()->setSelectedSegmentIndex(1);
    board->segmentSelected();
    qorvtest::waitFor([&] { return !board->list()->rows().empty(); }, 8000);
    qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }, 8000);
    screens::waitForRest();
    c.shot("leaderboard-viewings");
}};

}  // namespace
