// The earnings page, the bank card screens and the withdrawal against the devserver.
#include "EarningsFixture.h"

#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/BankListViewController.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WalletRecords.h"
#include "earnings/WealthMainCell.h"
#include "earnings/WealthMainVC.h"
#include "harness/DarkDesktop.h"
#include "harness/Services.h"
#include "harness/HeldAnswer.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include "earnings/BalanceOutCell.h"
#include "earnings/SharePrizesViewController.h"
#include "earnings/WebViewController.h"
#include "platform/views/Button.h"
#include "property/pickers/SalesEstateViewController.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace earningstest {
namespace {

using namespace qorvtest;
using namespace earnings;
using platform::ProgressHUD;

// The demo broker's withdrawable balance and total as the server reckons them.
struct Figures {
    QString balance, gross;
};

// The back button of a screen's bar.
QWidget* backButton(platform::ViewController& screen)
{
    const auto& item = screen.navigationItem().leftBarButtonItem;
    return item ? item->customView() : nullptr;
}

// A finger's pull of a list from near its top, far enough to refresh it.
bool pullToRefresh(QWidget* table)
{
    return drag(table, {160, 100}, {160, 300});
}

// A real tap on the row of a table (scrolled into view first by the wheel when it is not shown).
bool tapRow(platform::TableView& table, platform::IndexPath path)
{
    for (int turns = 0; !table.cellForRowAtIndexPath(path) && turns < 20; ++turns) {
        const auto rows = table.indexPathsForVisibleRows();
        const bool below = rows.empty() || path.section > rows.back().section
                           || (path.section == rows.back().section && path.row > rows.back().row);
        wheel(&table, below ? 1 : -1);
        processEvents();
    }
    return tap(table.cellForRowAtIndexPath(path));
}

// A held answer: the devserver sits on it until the test lets it go, and then gives `then`.
devserver::Fault held(devserver::Fault then = {})
{
    then.held = true;
    return then;
}

class EarningsPageTest : public EarningsFixture {
protected:
    std::shared_ptr<WealthMainVC> openPage()
    {
        const int before = count("wealth/getwallet");
        auto page = push(WealthMainVC::init());
        EXPECT_TRUE(answered("wealth/getwallet", before));
        return page;
    }
    Figures serverFigures()
    {
        const QJsonObject d = ask("wealth/getwallet").value("data").toObject();
        return {support::ValidateHelper::judgeisNSStringNull(d.value("balance"), 2),
                support::ValidateHelper::judgeisNSStringNull(d.value("gross"), 2)};
    }
    QString shownBalance(WealthMainVC& page)
    {
        auto* cell = dynamic_cast<WealthMainCell*>(page.mainTableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->balance()->text() : QString("(no cell)");
    }
    // The withdrawal screen reached from the earnings page by taps through the income list (set
    // in `list`), each loaded; nothing when a step fails.
    std::shared_ptr<BalanceOutViewController> withdrawalByTaps(WealthMainVC& page,
                                                               std::shared_ptr<AccountsBalanceViewController>& list)
    {
        if (!tap(page.mainTableView()->cellForRowAtIndexPath({0, 0}))
            || !waitFor([&] { return top<AccountsBalanceViewController>() != nullptr; }))
            return nullptr;
        list = top<AccountsBalanceViewController>();
        if (!waitFor([&] { return !list->list()->paging().isRefreshing() && !hudVisible(); }) || !tap(list->balanceOut())
            || !waitFor([&] { return top<BalanceOutViewController>() != nullptr; }))
            return nullptr;
        auto screen = top<BalanceOutViewController>();
        return waitFor([&] { return screen->rowCount() > 1 && !hudVisible(); }) ? screen : nullptr;
    }
public:
    std::shared_ptr<WealthMainVC> openPageForTest() { return openPage(); }
    std::shared_ptr<AccountsBalanceViewController> openIncomesForTest()
    {
        const int before = count("wealth/getincomelist");
        auto list = push(AccountsBalanceViewController::init());
        EXPECT_TRUE(answered("wealth/getincomelist", before, [&] { return !list->list()->paging().isRefreshing(); }));
        return list;
    }

protected:
    QString shownGross(WealthMainVC& page)
    {
        auto* cell = page.mainTableView()->cellForRowAtIndexPath({0, 1});
        return cell ? cell->detailTextLabel()->text() : QString("(no cell)");
    }
};

TEST_F(EarningsPageTest, FiguresComeFromTheServerAndAreAskedAgainWhenThePageReturns)
{
    // The figures' answer is held back until the page has been looked at.
    server->setFault("wealth/getwallet", [] { devserver::Fault f; f.held = true; return f; }());
    auto page = push(WealthMainVC::init());
    EXPECT_EQ(hudStatus(), "请稍候...");
    // No answer has given a figure yet.
    EXPECT_EQ(shownBalance(*page), "--");
    EXPECT_EQ(shownGross(*page), "--");
    server->clearFaults();
    ASSERT_TRUE(answered("wealth/getwallet", 0));
    const Figures f = serverFigures();
    EXPECT_EQ(page->lBalance(), f.balance);
    EXPECT_EQ(shownBalance(*page), f.balance);
    EXPECT_EQ(shownGross(*page), f.gross);
    EXPECT_FALSE(page->refreshControl()->isRefreshing());
    EXPECT_FALSE(alertShown());

    // The header of the third section invites, the second is an empty 40-point band.
    auto& t = *page->mainTableView();
    EXPECT_EQ(t.rectForHeaderInSection(1).height(), 40);
    auto* header = t.headerViewForSection(2);
    ASSERT_TRUE(header);
    EXPECT_TRUE(findLabel("想赚取更多财富?教你几招", header));

    // Either row of the first section opens the income list with the figures shown.
    for (int row : {0, 1}) {
        t.delegate()->didSelectRowAtIndexPath(t, {0, row});
        processEvents();
        auto list = top<AccountsBalanceViewController>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->alancelabel()->text(), f.balance);
        EXPECT_EQ(list->cumulativeRevenueLabel()->text(), f.gross);
        // Coming back asks for the figures again: money may have moved below.
        const int before = count("wealth/getwallet");
        nav->popViewController(false);
        ASSERT_TRUE(answered("wealth/getwallet", before));
        EXPECT_EQ(top<WealthMainVC>(), page);
    }
}

TEST_F(EarningsPageTest, EveryFaultEndsTheIndicatorsAndKeepsTheFigures)
{
    auto page = openPage();
    const QString balance = page->lBalance();
    ASSERT_NE(balance, "0");
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/getwallet", c);
        const int before = count("wealth/getwallet");
        // Pulled at the top with the wheel.
        ASSERT_TRUE(wheel(page->mainTableView(), -6));
        ASSERT_TRUE(answered("wealth/getwallet", before));
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_FALSE(page->refreshControl()->isRefreshing());
        EXPECT_EQ(page->lBalance(), balance);
        EXPECT_EQ(shownBalance(*page), balance);
        // No readable answer, no figures: the page says the network failed.
        const bool network = c.networkAlert || c.unreadable;
        EXPECT_EQ(alertShown() && alertMessage() == "网络错误,请稍后重试", network);
        EXPECT_EQ(alertShown() && alertTitle() == "提示" && !network, c.messageAlert);
        if (c.messageAlert) {
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        platform::AlertView::dismissAll();
        for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("null")) << t.toStdString();
        clearFaults();
    }
}

// A page whose load fails shows the figures this broker's pages last saw, or "--" where none did:
// never a 0 of its own. Another broker signed in on the same app sees none of the first one's.
TEST_F(EarningsPageTest, AFailedLoadShowsTheFiguresLastSeenForThisBrokerOrNotKnown)
{
    const FaultCase gone = faultCases()[1];   // status 500
    const auto failedPage = [&](const char* broker) {
        signIn(broker);
        setFault("wealth/getwallet", gone);
        const int before = count("wealth/getwallet");
        auto page = push(WealthMainVC::init());
        EXPECT_TRUE(answered("wealth/getwallet", before));
        clearFaults();
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        platform::AlertView::dismissAll();
        const QStringList shown{shownBalance(*page), shownGross(*page)};
        nav->popToRootViewController(false);
        return shown;
    };
    const QStringList notKnown{"--", "--"};
    EXPECT_EQ(failedPage(kCardBroker), notKnown);

    auto page = openPage();
    const Figures f = serverFigures();
    ASSERT_NE(f.balance, "0");
    ASSERT_EQ(shownBalance(*page), f.balance);
    nav->popToRootViewController(false);
    EXPECT_EQ(failedPage(kCardBroker), (QStringList{f.balance, f.gross}));
    EXPECT_EQ(failedPage("13911112222"), notKnown);
    EXPECT_EQ(failedPage(kCardBroker), (QStringList{f.balance, f.gross}));
}

// A figure that is not a finite number ("gross": "1e400" reads as an infinite number) is no figure:
// the wallet and the income list opened from it show "--" for it, as for a failed load, and so do
// their visits after, until an answer gives a figure again. The other figure of the same answer
// stands.
TEST_F(EarningsPageTest, AFigureThatIsNoFiniteNumberShowsAsNotKnownOnEveryVisit)
{
    auto page = openPage();
    const Figures f = serverFigures();
    ASSERT_NE(shownGross(*page), "--");
    server->setFault("wealth/getwallet", answerAltered("wealth/getwallet", "gross", "\"1e400\""));
    int before = count("wealth/getwallet");
    page->getData();
    ASSERT_TRUE(answered("wealth/getwallet", before));
    EXPECT_EQ(shownGross(*page), "--");
    EXPECT_EQ(shownBalance(*page), f.balance);
    EXPECT_FALSE(alertShown());

    // The income list it opens, and the wallet as it comes back (asking again, the same answer).
    ASSERT_TRUE(tap(page->mainTableView()->cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() != nullptr; }));
    auto list = top<AccountsBalanceViewController>();
    EXPECT_EQ(list->cumulativeRevenueLabel()->text(), "--");
    EXPECT_EQ(list->alancelabel()->text(), f.balance);
    ASSERT_TRUE(waitFor([&] { return !list->list()->paging().isRefreshing() && !hudVisible(); }));
    before = count("wealth/getwallet");
    nav->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return count("wealth/getwallet") > before && networkIdle(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shownGross(*page), "--");

    // A later visit whose load fails shows what was last seen: no figure for the total.
    nav->popToRootViewController(false);
    server->setFault("wealth/getwallet", faultCases()[1].fault);
    before = count("wealth/getwallet");
    auto again = push(WealthMainVC::init());
    ASSERT_TRUE(answered("wealth/getwallet", before));
    platform::AlertView::dismissAll();
    EXPECT_EQ(shownGross(*again), "--");
    EXPECT_EQ(shownBalance(*again), f.balance);
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("inf") || t.contains("nan")) << t.toStdString();

    // An answer with a figure again shows it.
    server->clearFaults();
    before = count("wealth/getwallet");
    again->getData();
    ASSERT_TRUE(answered("wealth/getwallet", before));
    EXPECT_EQ(shownGross(*again), f.gross);
}

TEST_F(EarningsPageTest, EveryFaultOfTheQuietRefreshOnReturnShowsNothing)
{
    auto page = openPage();
    const QString balance = shownBalance(*page);
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tap(page->mainTableView()->cellForRowAtIndexPath({0, 1})));
        ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() != nullptr; }));
        auto list = top<AccountsBalanceViewController>();
        ASSERT_TRUE(waitFor([&] { return !list->list()->paging().isRefreshing() && !hudVisible(); }));
        setFault("wealth/getwallet", c);
        const int before = count("wealth/getwallet");
        ASSERT_TRUE(tap(backButton(*list)));
        ASSERT_TRUE(waitFor([&] { return count("wealth/getwallet") > before; }));
        // The refresh has failed or been answered, with the fault still in place.
        ASSERT_TRUE(waitFor(networkIdle));
        clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        // Asked once: a connection closed unanswered is not tried again behind the page's back.
        EXPECT_EQ(count("wealth/getwallet"), before + 1);
        EXPECT_FALSE(alertShown());
        EXPECT_FALSE(hudVisible());
        EXPECT_EQ(shownBalance(*page), balance);
        EXPECT_EQ(top<WealthMainVC>(), page);
    }
}

TEST_F(EarningsPageTest, AQuietRefreshAndAShownOneThatCrossEachEndOnlyTheirOwn)
{
    auto page = openPage();
    ASSERT_TRUE(tap(page->mainTableView()->cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() != nullptr; }));
    auto list = top<AccountsBalanceViewController>();
    ASSERT_TRUE(waitFor([&] { return !list->list()->paging().isRefreshing() && !hudVisible(); }));

    // Back on the page, the figures are asked for quietly; that answer is held, and comes with
    // figures of its own.
    devserver::Fault quiet;
    quiet.rawBody = R"({"result": 1, "errcode": 0, "message": "", "data": {"balance": 1.23, "gross": 4.56}})";
    server->setFault("wealth/getwallet", held(quiet));
    ASSERT_TRUE(tap(backButton(*list)));
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("wealth/getwallet") == 1; }));
    EXPECT_EQ(top<WealthMainVC>(), page);
    EXPECT_FALSE(hudVisible());

    // Meanwhile the broker pulls: that request shows the indicator and is refused after the quiet
    // one has come.
    devserver::Fault refused;
    refused.errcode = 7;
    server->setFault("wealth/getwallet", held(refused));
    ASSERT_TRUE(pullToRefresh(page->mainTableView()));
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("wealth/getwallet") == 2; }));
    EXPECT_EQ(hudStatus(), "请稍候...");

    // The quiet answer shows its figures and leaves the pull's indicator and spinner alone.
    server->releaseHeld("wealth/getwallet", 1);
    ASSERT_TRUE(waitFor([&] { return shownBalance(*page) == "1.23"; }));
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_EQ(hudStatus(), "请稍候...");
    EXPECT_TRUE(page->refreshControl()->isRefreshing());
    EXPECT_FALSE(alertShown());

    // The pull's own answer ends them and tells its refusal.
    server->releaseHeld("wealth/getwallet");
    ASSERT_TRUE(waitFor([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
    EXPECT_FALSE(hudVisible());
    EXPECT_FALSE(page->refreshControl()->isRefreshing());
    EXPECT_EQ(shownBalance(*page), "1.23");
}

TEST_F(EarningsPageTest, AWithdrawalShowsTheNewBalanceWhenThePageComesBack)
{
    auto page = openPage();
    const qint64 balance = amountOf(QJsonValue(page->lBalance())).cents;
    ASSERT_GT(balance, 0);

    // Income list, withdraw, two incomes ticked and applied for, all by taps.
    std::shared_ptr<AccountsBalanceViewController> list;
    auto screen = withdrawalByTaps(*page, list);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 1}));
    const qint64 sum = screen->selection().totalCents();
    ASSERT_GT(sum, 0);
    // The button stands under the rows.
    ASSERT_TRUE(wheel(screen->mainTable(), 20));
    processEvents();
    auto* apply = findButton(QStringLiteral("余额转出"), screen->view());
    ASSERT_TRUE(apply);
    const int applications = count("wealth/accounttransfer");
    ASSERT_TRUE(tap(apply));
    ASSERT_TRUE(answered("wealth/accounttransfer", applications, [] { return alertShown(); }));
    EXPECT_EQ(alertTitle(), "转账申请提交成功!");
    // The income list reloads under the alert.
    ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() == list && !hudVisible(); }));
    ASSERT_TRUE(tapAlertButton("确定"));

    // Back on the earnings page, its balance is the server's new one.
    ASSERT_TRUE(tap(backButton(*list)));
    ASSERT_TRUE(waitFor([&] { return shownBalance(*page) == formatCents(balance - sum); }))
        << shownBalance(*page).toStdString() << " after " << formatCents(sum).toStdString();
    EXPECT_EQ(top<WealthMainVC>(), page);
}

// A withdrawal moved the balance: with the server gone after it, the pages behind it no longer
// show the old balance as known, and the earnings page says why once.
TEST_F(EarningsPageTest, AfterAWithdrawalAFailedLoadShowsTheBalanceAsNotKnown)
{
    auto page = openPage();
    const QString gross = shownGross(*page);
    std::shared_ptr<AccountsBalanceViewController> list;
    auto screen = withdrawalByTaps(*page, list);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    ASSERT_TRUE(wheel(screen->mainTable(), 20));
    processEvents();
    // The wallet stops answering once the application is taken.
    server->setFault("wealth/getwallet", [] { devserver::Fault f; f.httpStatus = 500; return f; }());
    const int applications = count("wealth/accounttransfer");
    ASSERT_TRUE(tap(findButton(QStringLiteral("余额转出"), screen->view())));
    ASSERT_TRUE(answered("wealth/accounttransfer", applications, [] { return alertShown(); }));
    ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() == list && !hudVisible() && networkIdle(); }));
    EXPECT_EQ(list->alancelabel()->text(), "--");
    EXPECT_EQ(list->cumulativeRevenueLabel()->text(), gross);
    platform::AlertView::dismissAll();

    const int before = count("wealth/getwallet");
    ASSERT_TRUE(tap(backButton(*list)));
    ASSERT_TRUE(answered("wealth/getwallet", before, [] { return networkIdle() && alertShown(); }));
    EXPECT_EQ(shownBalance(*page), "--");
    EXPECT_EQ(shownGross(*page), gross);
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
}

// The answer to an application is lost though the server takes it: it comes past the app's
// patience, or the connection closes after the server did the work. The broker hears of the
// network error once and keeps the ticks, while the income list behind asks again, as after an
// application that went through; applied for again, the server refuses the incomes it took, and
// that refusal is the news that the first went through: the broker is told the application is
// made, as after an answer that came, and the balance falls once.
TEST_F(EarningsPageTest, AnApplicationWhoseAnswerWasLostAppliedAgainIsToldMadeAndTheBalanceFallsOnce)
{
    FaultCase late{"past the timeout", {}, true, false};
    late.fault.held = true;
    FaultCase lost{"dropped after it was done", {}, true, false};
    lost.fault.dropAnswer = true;
    for (const FaultCase& c : {late, lost}) {
        SCOPED_TRACE(c.name);
        auto page = openPage();
        const qint64 balance = amountOf(QJsonValue(page->lBalance())).cents;
        std::shared_ptr<AccountsBalanceViewController> list;
        auto screen = withdrawalByTaps(*page, list);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
        ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 1}));
        const QString total = screen->totalShown();
        const qint64 sum = screen->selection().totalCents();
        ASSERT_GT(sum, 0);
        const auto tapApply = [&] {
            ASSERT_TRUE(wheel(screen->mainTable(), 20));
            ASSERT_TRUE(waitUntilIdle());
            ASSERT_TRUE(tap(findButton(QStringLiteral("余额转出"), screen->view())));
            ASSERT_TRUE(waitFor([] { return alertShown() && !hudVisible(); }));
        };
        const qsizetype transfers = ask("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}})
                                        .value("data").toArray().size();

        setFault("wealth/accounttransfer", c);
        const int lists = count("wealth/getincomelist");
        tapApply();
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        ASSERT_TRUE(tapAlertButton("确定"));
        // Now the server has done it.
        clearFaults();
        // The income list behind asks again; this screen keeps its rows, ticks and total.
        ASSERT_TRUE(waitFor([&] { return count("wealth/getincomelist") == lists + 1; }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(screen->totalShown(), total);

        // The same ticks again.
        tapApply();
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(alertTitle(), "转账申请提交成功!");
        EXPECT_EQ(alertMessage(), "我们将尽快处理,请留意您的账户.如有疑问请联系经纪人客服!");
        ASSERT_TRUE(tapAlertButton("确定"));
        // Back on the income list, which shows the balance less the one withdrawal.
        ASSERT_TRUE(waitFor([&] { return top<AccountsBalanceViewController>() == list && !hudVisible(); }));
        EXPECT_TRUE(waitFor([&] { return list->alancelabel()->text() == formatCents(balance - sum); }))
            << list->alancelabel()->text().toStdString();
        EXPECT_EQ(ask("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}).value("data").toArray().size(),
                  transfers + 1);

        // The earnings page shows the balance less the one withdrawal.
        ASSERT_TRUE(tap(backButton(*list)));
        ASSERT_TRUE(waitFor([&] { return shownBalance(*page) == formatCents(balance - sum); }))
            << shownBalance(*page).toStdString() << " after " << formatCents(sum).toStdString();
        nav->popToRootViewController(false);
        processEvents();
    }
}

TEST_F(EarningsPageTest, TheCardCheckOpensOnlyOnZeroAndIgnoresASecondTap)
{
    auto page = openPage();
    // A bound card: the card view, once, however often the row is tapped meanwhile.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.delayMs = 200; return f; }());
    page->checkBankCard();
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return top<MyAccountsViewController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") >= 2; }));
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/getdebitcardinfo"), 2);  // the check, then the card view's own request
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // The card view's own answer comes in before the test moves on.
    ASSERT_TRUE(waitFor([&] { return !ProgressHUD::isVisible(); }));
    nav->popToViewController(page, false);
    server->clearFaults();

    // Any other errcode shows the server's message and opens nothing.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.errcode = 5; return f; }());
    int before = count("wealth/getdebitcardinfo");
    page->checkBankCard();
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", before, [&] { return !page->isCheckingCard(); }));
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
    EXPECT_EQ(top<WealthMainVC>(), page);
    platform::AlertView::dismissAll();

    // A failed check says so, in one word, and the page stays with its figures.
    const QString balance = shownBalance(*page);
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.drop = true; return f; }());
    before = count("wealth/getdebitcardinfo");
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return ProgressHUD::kind() == ProgressHUD::Kind::Error; }));
    EXPECT_EQ(hudStatus(), "获取银行卡信息失败,请稍后重试!");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/getdebitcardinfo"), before + 1);  // once, though its connection closed unanswered
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(shownBalance(*page), balance);
    EXPECT_FALSE(page->isCheckingCard());
    // The row taps again as the server comes back: the card view.
    server->clearFaults();
    ProgressHUD::dismiss();
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return top<MyAccountsViewController>() != nullptr; }));
}

// The two buttons that check for a bound card: the earnings page's "我的账户" row and the income
// list's withdraw button, each tapped on its screen.
struct CardCheckSite {
    const char* name;
    std::function<std::shared_ptr<platform::ViewController>(EarningsPageTest&)> open;
    std::function<bool(platform::ViewController&)> tapCheck;
    // Where a bound card leads.
    std::function<bool(const std::shared_ptr<platform::ViewController>&)> opened;
    bool failedCheckShowsError;  // the indicator's error (else the network alert)
};
std::vector<CardCheckSite> cardCheckSites()
{
    return {
        {"earnings page",
         [](EarningsPageTest& t) -> std::shared_ptr<platform::ViewController> { return t.openPageForTest(); },
         [](platform::ViewController& s) {
             return tap(dynamic_cast<WealthMainVC&>(s).mainTableView()->cellForRowAtIndexPath({1, 0}));
         },
         [](const std::shared_ptr<platform::ViewController>& s) {
             return std::dynamic_pointer_cast<MyAccountsViewController>(s) != nullptr;
         },
         true},
        {"income list",
         [](EarningsPageTest& t) -> std::shared_ptr<platform::ViewController> { return t.openIncomesForTest(); },
         [](platform::ViewController& s) { return tap(dynamic_cast<AccountsBalanceViewController&>(s).balanceOut()); },
         [](const std::shared_ptr<platform::ViewController>& s) {
             return std::dynamic_pointer_cast<BalanceOutViewController>(s) != nullptr;
         },
         false},
    };
}

TEST_F(EarningsPageTest, TheCardChecksShowTheyAreWorkingAndEndOnlyTheirOwnIndicator)
{
    for (const CardCheckSite& site : cardCheckSites()) {
        SCOPED_TRACE(site.name);
        auto screen = site.open(*this);
        // Another screen's request is out and shows its own indicator (one that lets touches by).
        const ProgressHUD::Ticket other = ProgressHUD::show(QStringLiteral("别处加载中"), false);
        devserver::Fault refused;
        refused.errcode = 5;
        server->setFault("wealth/getdebitcardinfo", held(refused));
        const int before = count("wealth/getdebitcardinfo");
        ASSERT_TRUE(site.tapCheck(*screen));
        ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") > before; }));
        // Working, without words, while the check is out; a second tap lands on the indicator.
        EXPECT_EQ(hudKind(), "spinner");
        EXPECT_EQ(hudStatus(), "");
        {
            TouchWithoutWaiting now;
            EXPECT_FALSE(site.tapCheck(*screen));
        }
        server->releaseHeld("wealth/getdebitcardinfo");
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        EXPECT_EQ(count("wealth/getdebitcardinfo"), before + 1);
        // The check's answer ended its own indicator, not the other screen's.
        EXPECT_TRUE(ProgressHUD::isPending(other));
        EXPECT_EQ(hudStatus(), "别处加载中");
        ProgressHUD::dismiss(other);
        platform::AlertView::dismissAll();
        clearFaults();
        nav->popToRootViewController(false);
        processEvents();
    }
}

TEST_F(EarningsPageTest, EveryFaultOfTheCardChecks)
{
    for (const CardCheckSite& site : cardCheckSites()) {
        for (const FaultCase& c : faultCases()) {
            SCOPED_TRACE(std::string(site.name) + ", " + c.name);
            auto screen = site.open(*this);
            setFault("wealth/getdebitcardinfo", c);
            const int before = count("wealth/getdebitcardinfo");
            ASSERT_TRUE(site.tapCheck(*screen));
            ASSERT_TRUE(answered("wealth/getdebitcardinfo", before, [] { return hudKind() != "spinner"; }));
            processEvents();
            if (c.nullData()) {
                // "result" 1 and "errcode" 0 with nothing else: a card is bound.
                EXPECT_TRUE(site.opened(nav->topViewController()));
            } else if (c.messageAlert) {
                EXPECT_EQ(nav->topViewController(), screen);
                EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
            } else {
                // No answer that can be read: it says why, and the broker stays where they were.
                EXPECT_EQ(nav->topViewController(), screen);
                if (site.failedCheckShowsError) EXPECT_EQ(hudStatus(), "获取银行卡信息失败,请稍后重试!");
                else EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
            }
            ProgressHUD::dismiss();
            platform::AlertView::dismissAll();
            clearFaults();
            ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
            nav->popToRootViewController(false);
            processEvents();
        }
    }
}

TEST_F(EarningsPageTest, ABrokerWithoutACardGetsTheFormInAddModeAndComesBackToThePage)
{
    signIn(kNoCardBroker);
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("李芳"), "lname");
    auto page = openPage();
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return top<UpdateAccountsViewController>() != nullptr; }));
    auto form = top<UpdateAccountsViewController>();
    EXPECT_TRUE(form->lisAdd());
    EXPECT_EQ(form->title(), "添加账户");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(form->luserNameField());
    EXPECT_EQ(form->luserNameField()->text(), "李芳");
    EXPECT_EQ(form->lbankNameField()->text(), "");

    // No bank yet: refused before anything is sent.
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "请选择您的所在银行!");
    EXPECT_EQ(count("wealth/adddebitcard"), 0);

    form->openBankList();
    processEvents();
    auto list = top<BankListViewController>();
    ASSERT_TRUE(list);
    list->mainTable()->delegate()->didSelectRowAtIndexPath(*list->mainTable(), {0, 8});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(top<UpdateAccountsViewController>(), form);
    EXPECT_EQ(form->lbankid(), "000009");
    EXPECT_EQ(form->lbankNameField()->text(), "中国浦发银行");

    typeInto(form->lbankNumField(), "6222020200112233445");
    typeInto(form->lbankNum2Field(), "6222020200112233445");
    const int before = count("wealth/adddebitcard");
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
    ASSERT_TRUE(answered("wealth/adddebitcard", before));
    EXPECT_EQ(hudStatus(), "银行卡新增成功!");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(top<WealthMainVC>(), page);
    const QJsonObject card = ask("wealth/getdebitcardinfo").value("data").toObject();
    EXPECT_EQ(card.value("bank").toString(), "中国浦发银行");
    EXPECT_EQ(card.value("bankcard").toString(), "6222020200112233445");
}

// Space and Return pressed on while the card is out reach nothing under its spinner: it goes once.
TEST_F(EarningsPageTest, SpaceAndReturnWhileTheCardIsOutSendItOnce)
{
    auto form = push(UpdateAccountsViewController::initForChanging(ask("wealth/getdebitcardinfo").value("data").toObject()));
    ASSERT_TRUE(form->lbankNumField());
    typeInto(form->lbankNumField(), "6222020200112233446");
    typeInto(form->lbankNum2Field(), "6222020200112233446");
    EXPECT_EQ(pressOnWhileTheAnswerIsHeld(*server, "wealth/adddebitcard", findButton(QStringLiteral("确定"), form->view())), 1);
    EXPECT_EQ(ask("wealth/getdebitcardinfo").value("data").toObject().value("bankcard").toString(), "6222020200112233446");
}

TEST_F(EarningsPageTest, TheMoreRowsOpenThePreviewSharingForRewardsAndTheDistributionPicker)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("QV 1&x"), "markCode");
    auto page = openPage();
    struct Case {
        int row;
        std::function<bool(const std::shared_ptr<platform::ViewController>&)> opened;
    };
    const Case cases[] = {
        {0, [](auto s) {
             auto web = std::dynamic_pointer_cast<WebViewController>(s);
             return web && web->url().endsWith("/qorvagent/html/SharingShop.html?markcode=QV%201%26x&style=1");
         }},
        {1, [](auto s) { return std::dynamic_pointer_cast<SharePrizesViewController>(s) != nullptr; }},
        {2, [](auto s) { return std::dynamic_pointer_cast<property::SalesEstateViewController>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        page->mainTableView()->delegate()->didSelectRowAtIndexPath(*page->mainTableView(), {2, c.row});
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(c.opened(nav->topViewController()));
        nav->popToViewController(page, false);
        processEvents();
    }
}

// ---- The bank card view and form ----

class BankCardTest : public EarningsFixture {};

TEST_F(BankCardTest, TheCardIsShownAndEveryBankOfTheListCanReplaceIt)
{
    auto view = push(MyAccountsViewController::init());
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 0));
    EXPECT_EQ(view->bankName()->text(), "中国银行");
    EXPECT_EQ(view->userName()->text(), "王晓明");
    EXPECT_EQ(view->bankNum()->text(), "尾号 6677");
    EXPECT_EQ(view->userImage()->imageName(), "中国银行");

    for (int row = 0; row < 10; ++row) {
        const QString bank = bankNames()[row];
        SCOPED_TRACE(bank.toStdString());
        view->rightBarBtnAction(nullptr);
        processEvents();
        auto form = top<UpdateAccountsViewController>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->title(), "修改账户");
        ASSERT_TRUE(waitUntilIdle());
        // The holder and the bank come from the card; the number is always typed again.
        EXPECT_EQ(form->luserNameField()->text(), "王晓明");
        EXPECT_EQ(form->lbankNameField()->text(), view->bankName()->text());
        EXPECT_EQ(form->lbankid(), bankIdForName(view->bankName()->text()));
        EXPECT_EQ(form->lbankNumField()->text(), "");
        EXPECT_EQ(form->lbankNum2Field()->text(), "");

        form->openBankList();
        processEvents();
        auto list = top<BankListViewController>();
        ASSERT_TRUE(list);
        list->mainTable()->delegate()->didSelectRowAtIndexPath(*list->mainTable(), {0, row});
        processEvents();
        const QString number = QStringLiteral("62220202001122%1").arg(10000 + row);
        typeInto(form->lbankNumField(), number);
        typeInto(form->lbankNum2Field(), number);
        const int saves = count("wealth/adddebitcard");
        const int loads = count("wealth/getdebitcardinfo");
        ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
        ASSERT_TRUE(answered("wealth/adddebitcard", saves));
        ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") > loads; }));
        ASSERT_TRUE(waitFor([&] { return view->bankName()->text() == bank; }));
        EXPECT_EQ(top<MyAccountsViewController>(), view);
        EXPECT_EQ(view->bankNum()->text(), "尾号 " + number.right(4));
    }
}

// The broker in the middle of the card number picks the bank and comes back: the keys go on into
// the number, and Tab on from it.
// A card saved again after the answer was lost when the server had bound it: the same card twice,
// so the repeat is a plain success, and the card view shows what the server holds, one card.
TEST_F(BankCardTest, ACardSavedAgainAfterALostAnswerIsBoundOnceAndShown)
{
    auto view = push(MyAccountsViewController::init());
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 0));
    view->rightBarBtnAction(nullptr);
    processEvents();
    auto form = top<UpdateAccountsViewController>();
    ASSERT_TRUE(form);
    processEvents();
    typeInto(form->lbankNumField(), "6222020200112239901");
    typeInto(form->lbankNum2Field(), "6222020200112239901");
    devserver::Fault lost;
    lost.dropAnswer = true;
    server->setFault("wealth/adddebitcard", lost);
    int saves = count("wealth/adddebitcard");
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
    ASSERT_TRUE(answered("wealth/adddebitcard", saves));
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    platform::AlertView::dismissAll();
    clearFaults();
    EXPECT_EQ(top<UpdateAccountsViewController>(), form);
    saves = count("wealth/adddebitcard");
    const int loads = count("wealth/getdebitcardinfo");
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
    ASSERT_TRUE(answered("wealth/adddebitcard", saves));
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") > loads && top<MyAccountsViewController>() == view; }));
    ASSERT_TRUE(waitFor([&] { return view->bankNum()->text() == "尾号 9901"; }));
    const QJsonObject card = qorvtest::readBack(*server, "wealth/getdebitcardinfo")["data"].toObject();
    EXPECT_EQ(card["bankcard"].toString(), "6222020200112239901");
    EXPECT_EQ(view->bankName()->text(), card["bank"].toString());
}

TEST_F(BankCardTest, TheCardNumberHasTheFocusAgainAfterTheBankList)
{
    auto form = push(UpdateAccountsViewController::initForAdding());
    ASSERT_TRUE(form->lbankNumField());
    ASSERT_TRUE(tap(form->lbankNumField()));
    QTest::keyClicks(form->lbankNumField(), "6222");
    ASSERT_TRUE(tap(form->lbankNameField()));
    auto list = top<BankListViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tap(list->leftCustomItem()->buttonView()));
    ASSERT_EQ(top<UpdateAccountsViewController>(), form);
    EXPECT_EQ(QApplication::focusWidget(), form->lbankNumField());
    key(Qt::Key_0);
    EXPECT_EQ(form->lbankNumField()->text(), "62220");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->lbankNum2Field());
}

// The relative luminance of a colour, as contrast ratios are reckoned.
double luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The contrast of a drawn text against the ground it stands on: its darkest pixel (the inside of
// a stroke) against the colour most of the picture has.
double textContrast(const QImage& image)
{
    std::map<QRgb, int> counts;
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xff000000;
            ++counts[p];
            if (luminance(p) < luminance(darkest)) darkest = p;
        }
    }
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    const double l1 = luminance(ground), l2 = luminance(darkest);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The holder and the bank are shown for reading, not for editing: greyed, yet readable.
TEST_F(BankCardTest, TheHolderAndTheBankAreReadableThoughTheyTakeNoEditing)
{
    auto form = push(UpdateAccountsViewController::initForChanging(
        QJsonObject{{"bank", "中国银行"}, {"name", "王晓明"}, {"bankcard", "6217850800012346677"}}));
    processEvents();
    for (platform::TextField* field : {form->luserNameField(), form->lbankNameField()}) {
        ASSERT_TRUE(field);
        SCOPED_TRACE(field->text().toStdString());
        EXPECT_FALSE(field->isEnabled());
        const QImage shown = drawnOver(form->view(), field);
        EXPECT_GT(inkOf(shown).darkPixels, 40) << "the characters themselves are drawn";
        EXPECT_GE(textContrast(shown), 4.5);
    }
}

TEST_F(BankCardTest, TheFormChecksInOrderAndKeepsWhatWasTypedAfterARefusal)
{
    auto form = push(UpdateAccountsViewController::initForChanging(
        QJsonObject{{"bank", "中国银行"}, {"name", "王晓明"}, {"bankcard", "6217850800012346677"}}));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(form->lbankid(), "000003");
    const struct {
        const char* number;
        const char* repeat;
        const char* error;
    } cases[] = {
        {"123456", "123456", "请填写正确的银行卡号!"},
        {"123456", "1234567", "您的银行卡两次输入不一致,请核对!"},
    };
    for (const auto& c : cases) {
        form->lbankNumField()->setText(c.number);
        form->lbankNum2Field()->setText(c.repeat);
        ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
        EXPECT_EQ(hudStatus(), c.error);
        EXPECT_EQ(hudKind(), "error");
    }
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/adddebitcard"), 0);

    // Seven digits pass here; the server refuses them and the entries stay.
    form->lbankNumField()->setText("1234567");
    form->lbankNum2Field()->setText("1234567");
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
    ASSERT_TRUE(answered("wealth/adddebitcard", 0));
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "请输入正确的银行卡号");
    EXPECT_EQ(top<UpdateAccountsViewController>(), form);
    EXPECT_EQ(form->lbankNumField()->text(), "1234567");
}

TEST_F(BankCardTest, EveryFaultOfTheCardViewLeavesNothingWrongOnScreen)
{
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/getdebitcardinfo", c);
        const int before = count("wealth/getdebitcardinfo");
        auto view = push(MyAccountsViewController::init());
        ASSERT_TRUE(answered("wealth/getdebitcardinfo", before));
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_TRUE(view->bankNum()->text().isEmpty());
        // A failed exchange closes the view; the others leave it up.
        EXPECT_EQ(top<MyAccountsViewController>() == view, !(c.networkAlert));
        if (c.messageAlert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        // Nothing was read, so "编辑" has nothing to change.
        if (top<MyAccountsViewController>() == view) {
            platform::AlertView::dismissAll();
            view->rightBarBtnAction(nullptr);
            EXPECT_EQ(alertMessage(), "数据错误,请重试!");
        }
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
        clearFaults();
    }
}

TEST_F(BankCardTest, EveryFaultOfASaveKeepsTheFormAndTheCard)
{
    const QJsonObject card = ask("wealth/getdebitcardinfo").value("data").toObject();
    ASSERT_EQ(card.value("bankcard").toString(), "6217850800012346677");
    auto form = push(UpdateAccountsViewController::initForChanging(card));
    processEvents();
    typeInto(form->lbankNumField(), "6222020200112233445");
    typeInto(form->lbankNum2Field(), "6222020200112233445");
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        // "data" null with "result" 1 and "errcode" 0 is a saved card.
        if (c.nullData()) continue;
        auto boundCard = [&] {
            return qorvtest::readBack(*server, "wealth/getdebitcardinfo")["data"].toObject()["bankcard"].toString();
        };
        const QString bound = boundCard();
        setFault("wealth/adddebitcard", c);
        const int before = count("wealth/adddebitcard");
        ASSERT_TRUE(tap(findButton(QStringLiteral("确定"), form->view())));
        ASSERT_TRUE(answered("wealth/adddebitcard", before));
        EXPECT_FALSE(hudVisible());
        EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
        expectFaultAlertText(c);
        EXPECT_EQ(top<UpdateAccountsViewController>(), form);
        EXPECT_EQ(form->lbankNumField()->text(), "6222020200112233445");
        platform::AlertView::dismissAll();
        clearFaults();
        // Only an answer the server sat on past the timeout may have saved the card.
        if (!c.timedOut()) {
            EXPECT_EQ(boundCard(), bound);
        }
    }
}

// ---- The withdrawal ----

class WithdrawalTest : public EarningsFixture {
protected:
    std::shared_ptr<BalanceOutViewController> openWithdrawal()
    {
        const int before = count("wealth/getincomelist");
        auto screen = push(BalanceOutViewController::init());
        EXPECT_TRUE(answered("wealth/getincomelist", before));
        return screen;
    }
    // A real tap on the apply button, which stands under the rows (the list scrolled to its end).
    bool tapApply(BalanceOutViewController& screen)
    {
        if (!wheel(screen.mainTable(), 20)) return false;
        processEvents();
        return tap(findButton(QStringLiteral("余额转出"), screen.view()));
    }
};

TEST_F(WithdrawalTest, NothingTickedOrANothingTotalIsRefusedBeforeSending)
{
    auto screen = openWithdrawal();
    ASSERT_GT(screen->rowCount(), 2);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(screen->totalShown(), "共计  0.00");
    ASSERT_TRUE(tapApply(*screen));
    EXPECT_EQ(alertMessage(), "对不起,请先选择佣金项目");
    platform::AlertView::dismissAll();

    // Ticked and unticked again: the total is exactly nothing and still nothing goes out.
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 1}));
    EXPECT_NE(screen->totalShown(), "共计  0.00");
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 1}));
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    EXPECT_EQ(screen->totalShown(), "共计  0.00");
    ASSERT_TRUE(tapApply(*screen));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(alertMessage(), "对不起,请先选择佣金项目");
    EXPECT_EQ(count("wealth/accounttransfer"), 0);
}

TEST_F(WithdrawalTest, SeveralIncomesGoOutWithTheirExactSumOnceAndTheListAndFiguresFollow)
{
    // From the income list, as the broker gets there.
    auto incomes = push(AccountsBalanceViewController::init());
    ASSERT_TRUE(answered("wealth/getincomelist", 0, [&] { return !incomes->list()->paging().isRefreshing(); }));
    ASSERT_TRUE(tap(incomes->balanceOut()));
    ASSERT_TRUE(waitFor([&] { return top<BalanceOutViewController>() != nullptr; }));
    auto screen = top<BalanceOutViewController>();
    ASSERT_TRUE(answered("wealth/getincomelist", 1));
    ASSERT_GE(screen->rowCount(), 3);

    const QJsonArray open = ask("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}})
                                .value("data").toArray();
    qint64 cents = 0;
    QStringList ids;
    for (int row : {0, 1, 2}) {
        ASSERT_TRUE(tapRow(*screen->mainTable(), {0, row}));
        cents += amountOf(open[row].toObject().value("commission")).cents;
        ids << open[row].toObject().value("incomeid").toString();
    }
    EXPECT_EQ(screen->totalShown(), "共计  " + formatCents(cents));
    const QJsonObject walletBefore = ask("wealth/getwallet").value("data").toObject();

    // A second tap while the application is out sends nothing more.
    // The application's answer is held back until the second tap is in.
    server->setFault("wealth/accounttransfer", [] { devserver::Fault f; f.held = true; return f; }());
    ASSERT_TRUE(tapApply(*screen));
    {
        TouchWithoutWaiting now;
        tap(findButton(QStringLiteral("余额转出"), screen->view()));  // lands on the indicator, or is ignored
    }
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("wealth/accounttransfer") >= 1; }));
    server->clearFaults();
    ASSERT_TRUE(answered("wealth/accounttransfer", 0));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/accounttransfer"), 1);
    EXPECT_EQ(alertTitle(), "转账申请提交成功!");
    EXPECT_EQ(alertMessage(), "我们将尽快处理,请留意您的账户.如有疑问请联系经纪人客服!");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(top<AccountsBalanceViewController>(), incomes);

    // The server took exactly that sum (it refuses any other) and the incomes are transferred.
    const QJsonObject latest = ask("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "10"}})
                                   .value("data").toArray().first().toObject();
    EXPECT_EQ(amountOf(latest.value("sum")).cents, cents);
    for (const auto& v : ask("wealth/getincomelist", {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "100"}})
                             .value("data").toArray())
        if (ids.contains(v.toObject().value("incomeid").toString())) {
            // Being transferred, until the operator pays it out.
            EXPECT_EQ(v.toObject().value("transferstate").toString(), "2");
        }

    // The income list shows the new balance, not the one it was opened with.
    const qint64 expected = amountOf(walletBefore.value("balance")).cents - cents;
    ASSERT_TRUE(waitFor([&] { return incomes->alancelabel()->text() == formatCents(expected); }))
        << incomes->alancelabel()->text().toStdString();
}

// The balance, the open incomes and the withdrawals as the server holds them.
QByteArray heldByServer(const devserver::DevServer& server)
{
    return QJsonDocument(qorvtest::readBack(server, "wealth/getwallet")).toJson()
           + QJsonDocument(qorvtest::readBack(server, "wealth/getincomelist",
                                              {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}))
                 .toJson()
           + QJsonDocument(qorvtest::readBack(server, "wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}))
                 .toJson();
}

// A refusal may say the server took these incomes already: the list is asked again once, and
// incomes it still lists keep their ticks and the total.
TEST_F(WithdrawalTest, ARefusedApplicationKeepsTheTicksAndNothingChangesOnTheServer)
{
    auto screen = openWithdrawal();
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    const QString shown = screen->totalShown();
    ASSERT_NE(shown, "共计  0.00");
    const QByteArray before = heldByServer(*server);
    server->setFault("wealth/accounttransfer", [] { devserver::Fault f; f.errcode = 7; return f; }());
    const int lists = count("wealth/getincomelist");
    ASSERT_TRUE(tapApply(*screen));
    ASSERT_TRUE(answered("wealth/accounttransfer", 0));
    EXPECT_FALSE(ProgressHUD::isVisible());
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
    EXPECT_EQ(heldByServer(*server), before) << "the server took the withdrawal";
    EXPECT_EQ(top<BalanceOutViewController>(), screen);
    // The broker may apply again for the same incomes.
    ASSERT_TRUE(waitFor([&] { return count("wealth/getincomelist") == lists + 1; }));
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    EXPECT_EQ(screen->totalShown(), shown);
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(wheel(screen->mainTable(), -20));
    processEvents();
    auto* cell = dynamic_cast<BalanceOutCell*>(screen->mainTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->selectedButton()->isSelected());
    EXPECT_FALSE(screen->isApplying());
}

// Whatever became of a failed or unreadable application, and with the server gone as well: one
// network alert, and the ticks and the total stay as the broker left them, for another try. This
// list is not asked for again behind the broker's back. Only the answer the server sat on past the
// timeout went on to apply: the server refuses that one the second time, which tells the broker it
// was made; the others are made by the second try.
TEST_F(WithdrawalTest, AFailedApplicationSaysSoOnceAndKeepsTheTicksAndTheTotal)
{
    std::vector<std::optional<FaultCase>> cases = {std::nullopt};  // none: the server is gone
    for (const FaultCase& c : faultCases())
        // A refusal is an answer; "data" null is an acceptance (the application reads nothing).
        if (!c.messageAlert && !c.nullData()) cases.push_back(c);
    for (const std::optional<FaultCase>& c : cases) {
        SCOPED_TRACE(c ? c->name : "the server gone");
        auto screen = openWithdrawal();
        ASSERT_GE(screen->rowCount(), 3);
        ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
        ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 2}));
        const QString total = screen->totalShown();
        ASSERT_NE(total, "共计  0.00");
        const QByteArray before = heldByServer(*server);
        std::optional<ServerGone> gone;
        if (c) setFault("wealth/accounttransfer", *c);
        else gone.emplace();
        const int lists = count("wealth/getincomelist");
        const int applications = count("wealth/accounttransfer");
        ASSERT_TRUE(tapApply(*screen));
        ASSERT_TRUE(waitFor([] { return alertShown() && !hudVisible(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        EXPECT_EQ(count("wealth/getincomelist"), lists);
        ASSERT_TRUE(tapAlertButton("确定"));
        gone.reset();
        if (c) clearFaults();

        // The check marks and the total as they were.
        EXPECT_EQ(screen->totalShown(), total);
        ASSERT_TRUE(wheel(screen->mainTable(), -20));
        processEvents();
        for (int row : {0, 1, 2}) {
            auto* cell = dynamic_cast<BalanceOutCell*>(screen->mainTable()->cellForRowAtIndexPath({0, row}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->selectedButton()->isSelected(), row != 1) << row;
        }
        const bool taken = c && c->timedOut();
        if (!taken) {
            EXPECT_EQ(heldByServer(*server), before) << "the server took the withdrawal";
        }

        // Applied again with the server back: taken now, or refused when it was taken then.
        ASSERT_TRUE(tapApply(*screen));
        ASSERT_TRUE(waitFor([] { return alertShown() && !hudVisible(); }));
        EXPECT_EQ(alertMessage(), "我们将尽快处理,请留意您的账户.如有疑问请联系经纪人客服!");
        EXPECT_NE(top<BalanceOutViewController>(), screen);
        if (taken) {
            EXPECT_EQ(count("wealth/accounttransfer"), applications + 2);
        }
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
    }
}

TEST_F(WithdrawalTest, TicksFollowTheirIncomesOnReusedRows)
{
    auto screen = openWithdrawal();
    const int rows = screen->rowCount();
    ASSERT_GE(rows, 12);  // more than a screen
    auto& table = *screen->mainTable();
    ASSERT_TRUE(tapRow(table, {0, 0}));
    ASSERT_TRUE(tapRow(table, {0, 2}));
    ASSERT_TRUE(tapRow(table, {0, rows - 1}));  // turned to the end: the first rows' cells are reused
    ASSERT_TRUE(tapRow(table, {0, rows - 2}));
    ASSERT_TRUE(tapRow(table, {0, rows - 2}));  // and unticked again
    const std::set<int> ticked = {0, 2, rows - 1};
    EXPECT_EQ(screen->selection().count(), 3);
    auto checkVisible = [&] {
        const auto paths = table.indexPathsForVisibleRows();
        ASSERT_FALSE(paths.empty());
        for (const platform::IndexPath& path : paths) {
            if (path.section != 0) continue;
            auto* cell = dynamic_cast<BalanceOutCell*>(table.cellForRowAtIndexPath(path));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->selectedButton()->isSelected(), ticked.count(path.row) > 0) << path.row;
        }
    };
    checkVisible();
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(wheel(&table, -2));
        processEvents();
        checkVisible();
    }
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 0}));
}

TEST_F(WithdrawalTest, TheSumSentIsTheTotalShownToTheCent)
{
    const struct {
        const char* name;
        std::vector<const char*> commissions;  // as the server sends them
        const char* sum;
    } cases[] = {
        {"0.1 + 0.2", {"0.1", "0.2"}, "0.30"},
        {"1,601.20", {"500", "500", "500", "100.1", "1.1"}, "1601.20"},
        {"texts", {"\"0.10\"", "\"66739.14\"", "\"0.07\""}, "66739.31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString items;
        for (size_t i = 0; i < c.commissions.size(); ++i)
            items += QStringLiteral(R"(%1{"incomeid": "x%2", "hname": "楼盘%2", "commission": %3})")
                         .arg(i ? "," : "")
                         .arg(i)
                         .arg(QString::fromUtf8(c.commissions[i]));
        devserver::Fault list;
        list.rawBody = QStringLiteral(R"({"result": 1, "errcode": 0, "data": [%1]})").arg(items).toStdString();
        server->setFault("wealth/getincomelist", list);
        // Refused, so nothing of the made-up incomes reaches the server's books.
        server->setFault("wealth/accounttransfer", [] { devserver::Fault f; f.errcode = 7; return f; }());
        auto screen = openWithdrawal();
        ASSERT_EQ(screen->rowCount(), int(c.commissions.size()));
        for (int row = 0; row < screen->rowCount(); ++row) ASSERT_TRUE(tapRow(*screen->mainTable(), {0, row}));
        EXPECT_EQ(screen->totalShown(), QStringLiteral("共计  ") + c.sum);
        ASSERT_TRUE(wheel(screen->mainTable(), 20));
        processEvents();
        server->clearRequests();
        const int before = count("wealth/accounttransfer");
        ASSERT_TRUE(tap(findButton(QStringLiteral("余额转出"), screen->view())));
        ASSERT_TRUE(answered("wealth/accounttransfer", before, [] { return alertShown(); }));
        // The application alone (the refusal asks for the list again afterwards).
        auto sent = server->requests();
        std::erase_if(sent, [](const auto& r) { return r.path != "wealth/accounttransfer"; });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fields.at("sum"), c.sum);
        EXPECT_EQ(std::count(sent[0].fields.at("incomeids").begin(), sent[0].fields.at("incomeids").end(), ','),
                  long(c.commissions.size()));
        platform::AlertView::dismissAll();
        server->clearFaults();
        nav->popToRootViewController(false);
        processEvents();
    }
}

// Tab from the screen's start goes through the list and on to 余额转出 under the rows, turning the
// list to it (the rows fill more than a screen); Return on it does what a tap does: with nothing
// ticked the same refusal, with incomes ticked the application of the total shown. Shift+Tab goes
// back into the list.
TEST_F(WithdrawalTest, TabReachesTheApplyButtonUnderTheRowsAndReturnAppliesAsATapDoes)
{
    auto screen = openWithdrawal();
    ASSERT_GE(screen->rowCount(), 12);
    processEvents();
    const auto onApply = [] {
        auto* b = qobject_cast<platform::Button*>(QApplication::focusWidget());
        return b && b->currentTitle() == QStringLiteral("余额转出");
    };
    // Tab from the start of the screen until the keys are on 余额转出, through the list.
    const auto tabToApply = [&]() -> ::testing::AssertionResult {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        bool throughList = false;
        for (int presses = 0; presses < 12; ++presses) {
            key(Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (focused && (focused == screen->mainTable() || screen->mainTable()->isAncestorOf(focused)))
                throughList = true;
            if (onApply()) {
                QPoint at;
                if (!pressable(window(), focused, &at)) return ::testing::AssertionFailure() << "余额转出 is not in view";
                if (!throughList) return ::testing::AssertionFailure() << "the list was passed over";
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "Tab never reached 余额转出";
    };

    ASSERT_TRUE(tabToApply());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(alertMessage(), "对不起,请先选择佣金项目");
    EXPECT_EQ(count("wealth/accounttransfer"), 0);
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitUntilIdle());
    // Turned back to the top (the first rows' cells lie under the bar there otherwise).
    ASSERT_TRUE(wheel(screen->mainTable(), -20));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 0}));
    ASSERT_TRUE(tapRow(*screen->mainTable(), {0, 1}));
    const QString shown = screen->totalShown();
    ASSERT_TRUE(tabToApply());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QWidget* back = QApplication::focusWidget();
    EXPECT_TRUE(back && (back == screen->mainTable() || screen->mainTable()->isAncestorOf(back)));
    key(Qt::Key_Tab);
    ASSERT_TRUE(onApply());
    server->clearRequests();
    key(Qt::Key_Return);
    ASSERT_TRUE(answered("wealth/accounttransfer", 0));
    EXPECT_EQ(alertTitle(), "转账申请提交成功!");
    auto sent = server->requests();
    std::erase_if(sent, [](const auto& r) { return r.path != "wealth/accounttransfer"; });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(QStringLiteral("共计  ") + QString::fromStdString(sent[0].fields.at("sum")), shown);
    platform::AlertView::dismissAll();
}

TEST_F(WithdrawalTest, EveryFaultOfTheIncomeRequestLeavesAnEmptyScreenWithoutPlaceholder)
{
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/getincomelist", c);
        auto screen = openWithdrawal();
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_EQ(screen->rowCount(), 0);
        // A null list is an empty one: the placeholder says there is nothing to withdraw.
        EXPECT_EQ(!screen->placeholder()->isHidden(), c.nullData());
        EXPECT_EQ(alertShown(), !c.nullData());
        if (c.messageAlert) {
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        } else if (!c.nullData()) {
            EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        }
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
        clearFaults();
    }
}

}  // namespace
}  // namespace earningstest
