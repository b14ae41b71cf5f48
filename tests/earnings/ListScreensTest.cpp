// The income list, the withdrawal records and the leaderboard against the devserver: pages,
// states, placeholders, faults and the ranking switch.
#include "EarningsFixture.h"

#include "earnings/AccountsBalance2Cell.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/LeaderboardCell.h"
#include "earnings/LeaderboardViewController.h"
#include "earnings/TransferRecordCell.h"
#include "earnings/TransferRecordViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"

#include <map>
#include <set>

namespace earningstest {
namespace {

using namespace qorvtest;
using namespace earnings;
using platform::ProgressHUD;

bool placeholderShown(QWidget* w)
{
    return w && !w->isHidden();
}

// A list's request has been answered: neither a refresh nor a further page is out.
template <class Screen>
std::function<bool()> settled(const std::shared_ptr<Screen>& screen)
{
    return [screen] {
        const auto& p = screen->list()->paging();
        return !p.isRefreshing() && !p.isLoadingMore();
    };
}

// The bank-card check shows no indicator: its answer is in when the screen stops checking.
template <class Screen>
std::function<bool()> checked(const std::shared_ptr<Screen>& screen)
{
    return [screen] { return !screen->isCheckingCard(); };
}

// ---- Income list ----

class IncomeListTest : public EarningsFixture {
protected:
    std::shared_ptr<AccountsBalanceViewController> openList()
    {
        const int before = count("wealth/getincomelist");
        auto list = AccountsBalanceViewController::init();
        list->setLBalance("12.50");
        list->setLCumulativeRevenue("0");
        push(list);
        EXPECT_TRUE(answered("wealth/getincomelist", before, settled(list)));
        return list;
    }
    // The wheel turned on to the end of the list.
    void loadMore(AccountsBalanceViewController& list)
    {
        const int before = count("wealth/getincomelist");
        EXPECT_TRUE(wheel(list.mainTable(), 100));
        answered("wealth/getincomelist", before, [&] { return !list.list()->paging().isLoadingMore(); });
    }
};

TEST_F(IncomeListTest, EveryIncomeComesPageByPageWithItsTransferState)
{
    auto list = openList();
    EXPECT_EQ(list->alancelabel()->text(), "12.50");
    ASSERT_EQ(list->list()->rows().size(), 10u);
    EXPECT_FALSE(list->balanceOut()->isHidden());
    auto* cell = dynamic_cast<AccountsBalance2Cell*>(list->mainTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    const IncomeRow& first = list->list()->rows().front();
    EXPECT_EQ(cell->userName()->text(), first.clientName);
    EXPECT_EQ(cell->commission()->text(), first.amount.text);
    EXPECT_EQ(cell->transferstate()->text(), first.state.text);
    EXPECT_EQ(cell->statusLab()->text(), first.typeText);

    loadMore(*list);
    EXPECT_EQ(list->list()->rows().size(), 20u);
    loadMore(*list);
    EXPECT_EQ(list->list()->rows().size(), 24u);
    // The last page was short: no further page is asked for.
    const int before = count("wealth/getincomelist");
    wheel(list->mainTable(), 100);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/getincomelist"), before);

    std::set<QString> states;
    for (const IncomeRow& r : list->list()->rows()) states.insert(r.state.text);
    EXPECT_EQ(states, (std::set<QString>{"未转账", "已转账", "转账中", "转账失败"}));
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("null")) << t.toStdString();

    // A pull brings back only the first page.
    const int again = count("wealth/getincomelist");
    list->getData();
    ASSERT_TRUE(answered("wealth/getincomelist", again, settled(list)));
    EXPECT_EQ(list->list()->rows().size(), 10u);

    list->rightBarBtnAction(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(top<TransferRecordViewController>());
}

// The pull header over the incomes tells when the rows shown were loaded: on opening (no pull), and
// again on each load that brought rows; a load that failed leaves the time of the rows still shown.
TEST_F(IncomeListTest, ThePullHeaderTellsWhenTheRowsShownWereLoaded)
{
    const auto at = [](int h, int m) { return QDateTime(QDate(2026, 3, 10), QTime(h, m)).toMSecsSinceEpoch(); };
    clock().set(at(10, 20));
    auto list = openList();
    ASSERT_FALSE(list->list()->rows().empty());
    auto* header = list->list()->header();
    ASSERT_TRUE(header);
    const auto headerSays = [&] {
        for (auto* label : header->findChildren<platform::Label*>())
            if (label->text().startsWith("最后更新")) return label->text();
        return QString("(no date)");
    };
    EXPECT_EQ(headerSays(), "最后更新：今天 10:20");

    clock().set(at(10, 25));
    FaultCase gone = faultCases()[1];  // status 500
    setFault("wealth/getincomelist", gone);
    int before = count("wealth/getincomelist");
    list->getData();
    ASSERT_TRUE(answered("wealth/getincomelist", before, settled(list)));
    platform::AlertView::dismissAll();
    clearFaults();
    EXPECT_EQ(headerSays(), "最后更新：今天 10:20");

    clock().set(at(10, 31));
    before = count("wealth/getincomelist");
    list->getData();
    ASSERT_TRUE(answered("wealth/getincomelist", before, settled(list)));
    EXPECT_EQ(headerSays(), "最后更新：今天 10:31");
}

TEST_F(IncomeListTest, ABrokerWithoutIncomesSeesTheMessageAndNoWithdrawButton)
{
    signIn(kEmptyBroker);
    auto list = openList();
    EXPECT_TRUE(list->list()->rows().empty());
    EXPECT_TRUE(placeholderShown(list->list()->emptyView()));
    EXPECT_TRUE(list->balanceOut()->isHidden());
}

TEST_F(IncomeListTest, EveryFaultEndsTheIndicatorsAndKeepsTheRows)
{
    auto list = openList();
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/getincomelist", c);
        const int before = count("wealth/getincomelist");
        list->getData();
        ASSERT_TRUE(answered("wealth/getincomelist", before, settled(list)));
        expectKeptRowsSaidOnce(c);
        EXPECT_FALSE(list->list()->paging().isRefreshing());
        // A null first page is an empty list; anything else leaves the rows as they were.
        EXPECT_EQ(list->list()->rows().size(), c.nullData() ? 0u : 10u);
        EXPECT_EQ(list->balanceOut()->isHidden(), c.nullData());
        // The rows stay in sight: the network placeholder is for a list that has none. A failed
        // exchange says so in an alert, and no alert is ever empty.
        EXPECT_FALSE(placeholderShown(list->list()->networkErrorView()));
        EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
        expectFaultAlertText(c);
        if (c.messageAlert) {
            EXPECT_EQ(alertTitle(), "提示");
        }
        platform::AlertView::dismissAll();
        clearFaults();
        const int reload = count("wealth/getincomelist");
        list->getData();
        ASSERT_TRUE(answered("wealth/getincomelist", reload, settled(list)));
        EXPECT_FALSE(placeholderShown(list->list()->networkErrorView()));
    }
}

TEST_F(IncomeListTest, ARowReusedForADealCommissionLosesTheBlueBadge)
{
    // The first half of the page viewing commissions, the second half deal ones, so the cells of
    // the top rows come back for deal rows as the list is turned on.
    QJsonObject page = qorvtest::readBack(*server, "wealth/getincomelist",
                                          {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "10"}});
    QJsonArray incomes = page["data"].toArray();
    ASSERT_EQ(incomes.size(), 10) << QJsonDocument(page).toJson().toStdString();
    for (qsizetype i = 0; i < incomes.size(); ++i) {
        QJsonObject income = incomes[i].toObject();
        income["incometype"] = i < 5 ? "1" : "2";
        incomes[i] = income;
    }
    page["data"] = incomes;
    devserver::Fault halves;
    halves.rawBody = QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString();
    server->setFault("wealth/getincomelist", halves);
    auto list = openList();
    ASSERT_EQ(list->list()->rows().size(), 10u);
    auto& table = *list->mainTable();
    // The rows of a screen, then of the next one as the list is turned on: the cells of the first
    // rows come back for later ones, viewing and deal commissions mixed.
    std::set<bool> seen;
    // Each cell's last kind of row: a cell that showed a viewing commission and later shows a deal
    // commission is the case the badge has to be cleared in.
    std::map<const AccountsBalance2Cell*, bool> lastViewing;
    bool blueCellReusedForDeal = false;
    for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE(turn);
        for (const platform::IndexPath& path : table.indexPathsForVisibleRows()) {
            auto* cell = dynamic_cast<AccountsBalance2Cell*>(table.cellForRowAtIndexPath(path));
            ASSERT_TRUE(cell);
            ASSERT_LT(size_t(path.row), list->list()->rows().size()) << "a row shown that the list does not have";
            const IncomeRow& row = list->list()->rows()[size_t(path.row)];
            const QColor badge = cell->statusLab()->palette().color(QPalette::Window);
            EXPECT_EQ(cell->statusLab()->text(), row.viewingCommission ? "带看佣金" : "成交佣金");
            EXPECT_EQ(badge == QColor(Qt::blue), row.viewingCommission) << path.row;
            seen.insert(row.viewingCommission);
            const auto last = lastViewing.find(cell);
            if (last != lastViewing.end() && last->second && !row.viewingCommission) blueCellReusedForDeal = true;
            lastViewing[cell] = row.viewingCommission;
        }
        // One notch at a time, so a cell comes back for the row next to the one it left.
        ASSERT_TRUE(wheel(&table, turn < 4 ? 1 : -1));
        processEvents();
    }
    EXPECT_EQ(seen, (std::set<bool>{false, true}));
    EXPECT_TRUE(blueCellReusedForDeal) << "no cell that showed a viewing commission came back for a deal one";
}

TEST_F(IncomeListTest, TheWithdrawCheckOpensOnlyOnZeroAndOnceForTwoTaps)
{
    auto list = openList();
    // The check's answer is held back until both taps are in.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.held = true; return f; }());
    ASSERT_TRUE(tap(list->balanceOut()));
    {
        TouchWithoutWaiting now;
        tap(list->balanceOut());  // the check is out: the second tap may land on its indicator
    }
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("wealth/getdebitcardinfo") >= 1; }));
    server->clearFaults();
    ASSERT_TRUE(waitFor([&] { return top<BalanceOutViewController>() != nullptr; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/getdebitcardinfo"), 1);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // The withdrawal screen's own answer comes in before the test moves on.
    ASSERT_TRUE(waitFor([&] { return !ProgressHUD::isVisible(); }));
    nav->popToViewController(list, false);

    // Any errcode but 0 and 1000 is the server's message, and no withdrawal screen.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.errcode = 5; return f; }());
    ASSERT_TRUE(tap(list->balanceOut()));
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 1, checked(list)));
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
    EXPECT_EQ(top<AccountsBalanceViewController>(), list);
    platform::AlertView::dismissAll();

    // A failed check says so and leaves the broker where they were in the list.
    ASSERT_TRUE(wheel(list->mainTable(), 3));
    ASSERT_TRUE(qorvtest::waitForRest([] { return qorvtest::networkIdle(); }));
    const QPointF scrolled = list->mainTable()->contentOffset();
    const size_t rows = list->list()->rows().size();
    ASSERT_GT(scrolled.y(), 0);
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.drop = true; return f; }());
    ASSERT_TRUE(tap(list->balanceOut()));
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 2, checked(list)));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(count("wealth/getdebitcardinfo"), 3);  // once, though its connection closed unanswered
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    EXPECT_EQ(top<AccountsBalanceViewController>(), list);
    EXPECT_EQ(list->mainTable()->contentOffset(), scrolled);
    EXPECT_EQ(list->list()->rows().size(), rows);
}

TEST_F(IncomeListTest, WithoutACardTheAlertOffersToAddOne)
{
    signIn(kNoCardBroker);
    auto list = openList();
    ASSERT_FALSE(list->list()->rows().empty());
    ASSERT_TRUE(tap(list->balanceOut()));
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 0, checked(list)));
    EXPECT_EQ(alertMessage(), "您还没有添加银行卡,请先添加银行卡！");
    ASSERT_TRUE(tapAlertButton("取消"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(top<AccountsBalanceViewController>(), list);

    ASSERT_TRUE(tap(list->balanceOut()));
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 1, checked(list)));
    ASSERT_TRUE(tapAlertButton("添加银行卡"));
    processEvents();
    auto form = top<UpdateAccountsViewController>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->lisAdd());
}

// ---- Withdrawal records ----

class TransferRecordsTest : public EarningsFixture {};

TEST_F(TransferRecordsTest, RecordsShowBankStateAndAmountAsSent)
{
    auto records = push(TransferRecordViewController::init());
    ASSERT_TRUE(answered("wealth/gettransferlist", 0, settled(records)));
    const QJsonArray sent = ask("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "10"}}).value("data").toArray();
    ASSERT_EQ(records->list()->rows().size(), size_t(sent.size()));
    ASSERT_EQ(sent.size(), 3);
    std::set<QString> states;
    for (int row = 0; row < 3; ++row) {
        auto* cell = dynamic_cast<TransferRecordCell*>(records->mainTable()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        const TransferRecord expected = transferRecord(sent[row].toObject());
        EXPECT_EQ(cell->bankName()->text(), "中国银行");
        EXPECT_EQ(cell->bankImage()->imageName(), "中国银行");
        EXPECT_EQ(cell->sum()->text(), expected.sum);
        EXPECT_EQ(cell->tailnum()->text(), "6677");
        EXPECT_EQ(cell->transferstate()->text(), expected.state.text);
        EXPECT_EQ(cell->transferdate()->text(), expected.dateText);
        states.insert(cell->transferstate()->text());
    }
    EXPECT_EQ(states, (std::set<QString>{"已转账", "转账中", "转账失败"}));
    EXPECT_FALSE(placeholderShown(records->list()->emptyView()));
}

TEST_F(TransferRecordsTest, NoRecordsShowTheirPlaceholderAndFaultsKeepTheRows)
{
    signIn(kEmptyBroker);
    auto empty = push(TransferRecordViewController::init());
    ASSERT_TRUE(answered("wealth/gettransferlist", 0, settled(empty)));
    EXPECT_TRUE(placeholderShown(empty->list()->emptyView()));
    EXPECT_EQ(empty->list()->emptyView()->message(), "暂无转账记录");
    nav->popToRootViewController(false);

    signIn(kCardBroker);
    auto records = push(TransferRecordViewController::init());
    ASSERT_TRUE(answered("wealth/gettransferlist", 1, settled(records)));
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/gettransferlist", c);
        const int before = count("wealth/gettransferlist");
        records->getData();
        ASSERT_TRUE(answered("wealth/gettransferlist", before, settled(records)));
        expectKeptRowsSaidOnce(c);
        EXPECT_EQ(records->list()->rows().size(), c.nullData() ? 0u : 3u);
        EXPECT_FALSE(placeholderShown(records->list()->networkErrorView()));
        EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
        expectFaultAlertText(c);
        platform::AlertView::dismissAll();
        clearFaults();
        const int reload = count("wealth/gettransferlist");
        records->getData();
        ASSERT_TRUE(answered("wealth/gettransferlist", reload, settled(records)));
        EXPECT_FALSE(placeholderShown(records->list()->networkErrorView()));
    }
}

// ---- Leaderboard ----

class LeaderboardTest : public EarningsFixture {
protected:
    QString countAt(LeaderboardViewController& board, int row)
    {
        auto* cell = dynamic_cast<LeaderboardCell*>(board.mainTable()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->clientNum()->text() : QString("(no cell)");
    }
};

TEST_F(LeaderboardTest, BothRankingsWithMedalsNumbersAndPictures)
{
    auto board = push(LeaderboardViewController::init());
    ASSERT_TRUE(answered("wealth/getrankinglist", 0, settled(board)));
    ASSERT_EQ(board->list()->rows().size(), 10u);
    EXPECT_EQ(board->lrankingtype(), "1");
    EXPECT_EQ(countAt(*board, 0), "推荐有效客户: 150人");
    for (int row : {0, 2, 3}) {
        auto* cell = dynamic_cast<LeaderboardCell*>(board->mainTable()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->topImage()->isHidden(), row >= 3);
        EXPECT_EQ(cell->lable()->isHidden(), row < 3);
        if (row < 3) EXPECT_EQ(cell->topImage()->imageName(), row == 0 ? "1" : "3");
        else EXPECT_EQ(cell->lable()->text(), "4");
    }
    const QString base = QString::fromStdString(server->baseUrl());
    EXPECT_EQ(board->list()->rows().front().picture, base + "/upload/avatar/r1.jpg");

    auto* segments = board->segmentedControl();
    // The viewings ranking is held back, so the list is seen before its answer comes.
    devserver::Fault slow;
    slow.held = true;
    server->setFault("wealth/getrankinglist", slow);
    ASSERT_TRUE(tapAt(segments, segments->rectForSegment(1).center().toPoint()));
    // The clients ranking never stands under the viewings label, not even until the answer.
    EXPECT_TRUE(board->list()->rows().empty());
    EXPECT_EQ(board->mainTable()->numberOfRowsInSection(0), 0);
    clearFaults();
    ASSERT_TRUE(answered("wealth/getrankinglist", 1, settled(board)));
    EXPECT_EQ(board->lrankingtype(), "2");
    ASSERT_EQ(board->list()->rows().size(), 10u);
    EXPECT_EQ(countAt(*board, 0), "带看客户: 90人/次");
}

TEST_F(LeaderboardTest, ALateAnswerForTheOtherRankingIsDropped)
{
    // The clients ranking is held back; the viewings ranking asked after it answers at once.
    server->setFault("wealth/getrankinglist", [] { devserver::Fault f; f.held = true; return f; }());
    auto board = push(LeaderboardViewController::init());
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("wealth/getrankinglist") == 1; }));
    server->setFault("wealth/getrankinglist", {});
    // The indicator covers the bar while the first ranking loads, so no tap reaches the segment;
    // the switch is made as the control would make it.
    board->segmentedControl()->setSelectedSegmentIndex(1);
    board->segmentSelected();
    ASSERT_TRUE(waitFor([&] { return count("wealth/getrankinglist") == 2; }));
    ASSERT_TRUE(waitFor([&] { return !board->list()->rows().empty(); }));
    EXPECT_EQ(board->list()->rows().front().count, "90");
    // The clients ranking arrives last: it ends its own indicator and changes nothing else.
    EXPECT_TRUE(hudVisible());
    server->releaseHeld("wealth/getrankinglist");
    ASSERT_TRUE(waitFor([&] { return !hudVisible(); }));
    processEvents();
    for (const RankingRow& r : board->list()->rows()) EXPECT_NE(r.count, "150");
    EXPECT_EQ(board->list()->rows().front().count, "90");
    EXPECT_EQ(countAt(*board, 0), "带看客户: 90人/次");
}

// The server gone while the broker goes to the other ranking and back: each ranking shows its own
// rows as last loaded (none before its first answer), never the other's, and a failed answer over
// rows says so once, by the alert, without the network placeholder over them.
TEST_F(LeaderboardTest, ARankingChosenAgainWhileTheServerIsGoneKeepsItsRowsAndSaysSoOnce)
{
    auto board = push(LeaderboardViewController::init());
    ASSERT_TRUE(answered("wealth/getrankinglist", 0, settled(board)));
    ASSERT_EQ(board->list()->rows().size(), 10u);
    auto* segments = board->segmentedControl();
    const auto choose = [&](int segment) {
        const int before = count("wealth/getrankinglist");
        EXPECT_TRUE(tapAt(segments, segments->rectForSegment(segment).center().toPoint()));
        EXPECT_TRUE(answered("wealth/getrankinglist", before, settled(board)));
    };
    const auto gone = [] { devserver::Fault f; f.drop = true; return f; };
    server->setFault("wealth/getrankinglist", gone());
    // The viewings ranking never loaded: nothing to keep, so the placeholder says it.
    choose(1);
    EXPECT_TRUE(board->list()->rows().empty());
    EXPECT_TRUE(placeholderShown(board->list()->networkErrorView()));
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    platform::AlertView::dismissAll();
    // Back to the clients ranking: its rows, under its own words, and one alert.
    choose(0);
    ASSERT_EQ(board->list()->rows().size(), 10u);
    EXPECT_EQ(countAt(*board, 0), "推荐有效客户: 150人");
    EXPECT_FALSE(placeholderShown(board->list()->networkErrorView()));
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    EXPECT_FALSE(hudVisible());
    platform::AlertView::dismissAll();

    // The server back: the viewings ranking loads; gone again, each keeps its own.
    server->clearFaults();
    choose(1);
    ASSERT_EQ(board->list()->rows().size(), 10u);
    EXPECT_EQ(countAt(*board, 0), "带看客户: 90人/次");
    server->setFault("wealth/getrankinglist", gone());
    for (int segment : {0, 1}) {
        SCOPED_TRACE(segment);
        choose(segment);
        ASSERT_EQ(board->list()->rows().size(), 10u);
        EXPECT_EQ(board->list()->rows().front().count, segment == 0 ? "150" : "90");
        EXPECT_EQ(countAt(*board, 0), segment == 0 ? "推荐有效客户: 150人" : "带看客户: 90人/次");
        EXPECT_FALSE(placeholderShown(board->list()->networkErrorView()));
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        platform::AlertView::dismissAll();
    }
    server->clearFaults();
}

TEST_F(LeaderboardTest, EveryFaultEndsTheIndicatorsAndKeepsTheRows)
{
    auto board = push(LeaderboardViewController::init());
    ASSERT_TRUE(answered("wealth/getrankinglist", 0, settled(board)));
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/getrankinglist", c);
        const int before = count("wealth/getrankinglist");
        board->getData();
        ASSERT_TRUE(answered("wealth/getrankinglist", before, settled(board)));
        expectKeptRowsSaidOnce(c);
        EXPECT_EQ(board->list()->rows().size(), c.nullData() ? 0u : 10u);
        EXPECT_EQ(placeholderShown(board->list()->emptyView()), c.nullData());
        EXPECT_FALSE(placeholderShown(board->list()->networkErrorView()));
        EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
        expectFaultAlertText(c);
        platform::AlertView::dismissAll();
        clearFaults();
        const int reload = count("wealth/getrankinglist");
        board->getData();
        ASSERT_TRUE(answered("wealth/getrankinglist", reload, settled(board)));
        EXPECT_FALSE(placeholderShown(board->list()->networkErrorView()));
    }
}

}  // namespace
}  // namespace earningstest
