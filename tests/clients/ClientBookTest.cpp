// The client book against the devserver: the first appearance, both segments, every filter row,
// paging and refresh, the new-message badge, late answers and every kind of server fault.
#include "ClientScreensFixture.h"
#include "harness/ListInput.h"
#include "harness/Services.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/book/ClientMainCell.h"
#include "clients/book/ClientMainVC.h"
#include "clients/book/actionSheetView.h"
#include "clients/detail/ClientDetailViewController.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/views/AlertView.h"
#include "ui/InfoViewController.h"

#include <QTest>
#include <algorithm>

using namespace qorvtest;
using clients::ClientMainVC;
using devserver::Fault;

namespace {

const std::string kList = "customer/getcustomerlist";
const std::string kBadge = "home/getnewmsgno";

class ClientBookTest : public clientstest::ClientScreensFixture {
protected:
    std::shared_ptr<ClientMainVC> open()
    {
        book = std::make_shared<ClientMainVC>();
        nav = platform::NavigationController::create(book);
        app().setRootViewController(nav);
        settle(1);
        return book;
    }
    // Waits until the list has answered `lists` requests in all and the indicator is done.
    void settle(int lists)
    {
        ASSERT_TRUE(waitForRequests(kList, lists));
        ASSERT_TRUE(waitFor([&] { return !book->isLoading(); }));
        processEvents();
    }
    void chooseSegment(int index)
    {
        auto* segments = book->segmentedControl();
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->rectForSegment(index).center().toPoint());
        processEvents();
    }
    void tapRow(platform::TableView* table, const platform::IndexPath& path)
    {
        table->scrollToRow(path, platform::TableViewScrollPosition::Top, false);
        processEvents();
        ASSERT_TRUE(tap(table->cellForRowAtIndexPath(path)));
        processEvents();
    }
    // Opens the status filter from the menu and taps one of its rows.
    clients::actionSheetView* openFilter()
    {
        book->rightBarBtnAction(nullptr);
        processEvents();
        EXPECT_TRUE(book->isMenuShown());
        tapRow(book->menuTable(), {0, 1});
        return app().window()->findChild<clients::actionSheetView*>();
    }
    void chooseFilterRow(int row)
    {
        const int before = server.requestCount(kList);
        auto* sheet = openFilter();
        ASSERT_TRUE(sheet);
        tapRow(sheet->table(), {0, row});
        if (row != 7) settle(before + 1);
        processEvents();
    }
    std::map<std::string, std::string> lastList() const { return sent(kList).back(); }
    QStringList cids() const
    {
        QStringList out;
        for (const auto& r : book->rows()) out << r.cid;
        return out;
    }

    std::shared_ptr<ClientMainVC> book;
};

TEST_F(ClientBookTest, FirstAppearanceAsksOnceForPageOneThenOnceForTheBadge)
{
    open();
    ASSERT_TRUE(waitForRequests(kBadge, 1));
    ASSERT_TRUE(waitFor([&] { return book->leftCustomItem()->badgeValue().has_value(); }));
    processEvents();
    // One of each (the two travel side by side, so the server may see either first).
    auto paths = sentPaths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{kList, kBadge}));
    const auto list = sent(kList).front();
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"hid", ""}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"iscommission", "2"},
             {"isguide", "2"}, {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "10"}})
        EXPECT_EQ(list.at(key), value) << key;
    EXPECT_EQ(sent(kBadge).front().at("mtype"), "2");
    EXPECT_EQ(sent(kBadge).front().at("lasttime"), "");
    // Six messages of the Clients tab, none seen yet.
    EXPECT_EQ(book->leftCustomItem()->badgeValue(), QString("6"));

    // Ten rows in month groups, newest month first, each row under its own month.
    ASSERT_EQ(book->rows().size(), 10u);
    const clients::ClientMonthGroups monthGroups = book->groups();
    const auto& groups = monthGroups.groups();
    ASSERT_GE(groups.size(), 1u);
    int shown = 0;
    for (size_t s = 0; s < groups.size(); ++s) {
        if (s > 0) EXPECT_GT(groups[s - 1].key, groups[s].key);
        for (const auto& r : groups[s].rows) EXPECT_EQ(r.monthKey(), groups[s].key);
        shown += book->mainTablew()->numberOfRowsInSection(int(s));
    }
    EXPECT_EQ(shown, 10);
    auto* header = book->mainTablew()->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(findLabel(groups[0].key, header));
    auto* cell = dynamic_cast<clients::ClientMain2Cell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), groups[0].rows[0].name);
    EXPECT_EQ(cell->clientSautsImage()->imageName(), groups[0].rows[0].statusIconName());
    EXPECT_FALSE(cell->timer()->text().isEmpty());
    EXPECT_FALSE(visibleTexts().join("|").contains("null"));

    // The message button clears the badge and opens the Clients tab's messages.
    book->leftBarBtnAction(nullptr);
    processEvents();
    EXPECT_EQ(book->leftCustomItem()->badgeValue().value_or(""), "");
    auto messages = std::dynamic_pointer_cast<ui::InfoViewController>(nav->topViewController());
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->mtype(), "2");
    EXPECT_TRUE(waitFor([&] { return !messages->rows().empty(); }));
}

TEST_F(ClientBookTest, SegmentsSwapListsButtonsAndEmptyTexts)
{
    open();
    chooseSegment(1);
    settle(2);
    EXPECT_EQ(book->segment(), ClientMainVC::NotRecommended);
    EXPECT_EQ(lastList().at("recommended"), "0");
    // The demo broker has six clients without a recommendation.
    ASSERT_EQ(book->rows().size(), 6u);
    for (const auto& r : book->rows()) EXPECT_FALSE(r.hasLatestStatus);
    auto* cell = dynamic_cast<clients::ClientMainCell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), book->rows()[0].name);
    EXPECT_EQ(cell->timer()->text(), book->rows()[0].createdtime);
    EXPECT_FALSE(cell->nowButton()->isHidden());
    // "+" opens the form here; the menu belongs to the other segment.
    book->rightBarBtnAction(nullptr);
    EXPECT_FALSE(book->isMenuShown());

    // Empty first pages show the placeholder text of their segment.
    server.setFault(kList, [] { Fault f; f.body = Fault::Body::NullData; return f; }());
    book->headerRereshing();
    settle(3);
    EXPECT_TRUE(book->rows().empty());
    EXPECT_FALSE(book->emptyView()->isHidden());
    EXPECT_EQ(book->emptyView()->message(), "您还没有客户，快去添加吧");
    chooseSegment(0);
    settle(4);
    EXPECT_FALSE(book->emptyView()->isHidden());
    EXPECT_EQ(book->emptyView()->message(), "您还没有推荐客户，快去推荐吧");
    EXPECT_EQ(book->mainTablew()->numberOfSections(), 0);

    // The menu: shown by the first tap, hidden by the second, and by a drag of the list.
    server.clearFaults();
    book->rightBarBtnAction(nullptr);
    EXPECT_TRUE(book->isMenuShown());
    book->rightBarBtnAction(nullptr);
    EXPECT_FALSE(book->isMenuShown());
    book->rightBarBtnAction(nullptr);
    book->scrollViewWillBeginDragging(*book->mainTablew());
    EXPECT_FALSE(book->isMenuShown());
}

TEST_F(ClientBookTest, EachFilterRowSendsItsValuesAndCancelChangesNothing)
{
    open();
    struct Row {
        int row;
        const char* status;
        const char* commission;
    } rows[] = {{1, "1", "2"}, {2, "2", "2"}, {3, "3", "2"}, {4, "4", "2"}, {5, "5", "2"}, {6, "0", "1"}, {0, "0", "2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        chooseFilterRow(r.row);
        EXPECT_EQ(lastList().at("statusfilter"), r.status);
        EXPECT_EQ(lastList().at("iscommission"), r.commission);
        EXPECT_EQ(lastList().at("pageindex"), "1");
        for (const auto& c : book->rows()) {
            if (r.row >= 1 && r.row <= 5) EXPECT_EQ(c.lateststatus.status, r.row);
            if (r.row == 6) EXPECT_EQ(c.iscommission, 1);
        }
        if (r.row == 6) EXPECT_FALSE(book->rows().empty());
        // The pop-up has gone.
        EXPECT_FALSE(app().window()->findChild<clients::actionSheetView*>());
    }

    // "取消" sends nothing, keeps the rows, and keeps the filter chosen before.
    chooseFilterRow(5);
    const QStringList signedRows = cids();
    const int before = server.requestCount(kList);
    chooseFilterRow(7);
    processEvents();
    EXPECT_EQ(server.requestCount(kList), before);
    EXPECT_EQ(cids(), signedRows);
    book->headerRereshing();
    settle(before + 1);
    EXPECT_EQ(lastList().at("statusfilter"), "5");
    EXPECT_EQ(cids(), signedRows);

    // "未推荐" always lists every status, and coming back the filter has gone.
    chooseSegment(1);
    settle(before + 2);
    EXPECT_EQ(lastList().at("statusfilter"), "0");
    EXPECT_EQ(lastList().at("iscommission"), "2");
    chooseSegment(0);
    settle(before + 3);
    EXPECT_EQ(lastList().at("statusfilter"), "0");
    EXPECT_EQ(lastList().at("iscommission"), "2");
}

TEST_F(ClientBookTest, ThePopUpClosesOnlyOnARow)
{
    open();
    auto* sheet = openFilter();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->captions().size(), 8);
    EXPECT_EQ(sheet->table()->frame(), sheet->shownTableFrame());
    // Header and eight rows fit in the shown table.
    EXPECT_LE(sheet->table()->rectForRow({0, 7}).bottom(), sheet->shownTableFrame().height());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    processEvents();
    EXPECT_TRUE(app().window()->findChild<clients::actionSheetView*>());
    tapRow(sheet->table(), {0, 7});
    processEvents();
    EXPECT_FALSE(app().window()->findChild<clients::actionSheetView*>());
}

TEST_F(ClientBookTest, PagesJoinTheirMonthsAndAnEmptyPageEndsThePaging)
{
    open();
    // 36 recommended clients: pages of 10, 10, 10 and 6, then an empty one.
    const std::vector<size_t> totals{20, 30, 36, 36};
    for (size_t i = 0; i < totals.size(); ++i) {
        ASSERT_TRUE(wheel(book->mainTablew(), 100));
        settle(int(i) + 2);
        EXPECT_EQ(lastList().at("pageindex"), std::to_string(i + 2));
        EXPECT_EQ(book->rows().size(), totals[i]);
        EXPECT_EQ(book->groups().rowCount(), int(totals[i]));
    }
    const QStringList all = cids();
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 36);
    // Later pages joined the months already shown or opened older ones below them.
    const clients::ClientMonthGroups monthGroups = book->groups();
    const auto& groups = monthGroups.groups();
    ASSERT_GE(groups.size(), 2u);
    for (size_t s = 1; s < groups.size(); ++s) EXPECT_GT(groups[s - 1].key, groups[s].key);
    EXPECT_EQ(book->mainTablew()->numberOfSections(), int(groups.size()));
    // Nothing more is asked for once a page came back empty...
    wheel(book->mainTablew(), 100);
    processEvents();
    EXPECT_EQ(server.requestCount(kList), 5);
    // ...until the list starts again from page 1, pulled at its top.
    wheel(book->mainTablew(), -300);
    settle(6);
    EXPECT_EQ(book->rows().size(), 10u);
    wheel(book->mainTablew(), 100);
    settle(7);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_FALSE(platform::RefreshHeader::of(book->mainTablew())->isRefreshing());
}

// The book pages by the wheel and the keys alone; a refused page is asked for again.
TEST_F(ClientBookTest, PagesByTheWheelAndTheKeys)
{
    open();
    checkPagingByInput({book->list(), &server, kList, fault([](Fault& f) { f.errcode = 1002; })});
}

TEST_F(ClientBookTest, ALateAnswerOfTheOtherSegmentIsDropped)
{
    server.setFault(kList, [] { Fault f; f.delayMs = 300; return f; }());
    book = std::make_shared<ClientMainVC>();
    nav = platform::NavigationController::create(book);
    app().setRootViewController(nav);
    processEvents();
    chooseSegment(1);
    ASSERT_TRUE(waitForRequests(kList, 2));
    ASSERT_TRUE(waitFor([&] { return book->rows().size() == 6; }));
    // Give the first answer every chance to land.
    waitFor([] { return false; }, 600);
    EXPECT_EQ(book->rows().size(), 6u);
    for (const auto& r : book->rows()) EXPECT_FALSE(r.hasLatestStatus);
    EXPECT_FALSE(hudVisible());
}

TEST_F(ClientBookTest, ServerFaultsKeepTheRowsAndEndTheIndicators)
{
    // The list's pages go through clients of their own, made with this timeout.
    open();
    struct Case {
        const char* label;
        Fault fault;
        bool network;
        const char* alert;
        bool rowsKept;
    };
    const Case cases[] = {
        {"past the timeout", fault([](Fault& f) { f.delayMs = 1500; }), true, nullptr, true},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), true, nullptr, true},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), true, nullptr, true},
        {"a JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), true, nullptr, true},
        {"dropped", fault([](Fault& f) { f.drop = true; }), true, nullptr, true},
        {"data an object", fault([](Fault& f) { f.rawBody = R"({"result":1,"errcode":0,"data":{"x":1}})"; }), true,
         nullptr, true},
        {"refused", fault([](Fault& f) { f.errcode = 1002; }), false, devserver::kRefusalMessage, true},
        {"data null", fault([](Fault& f) { f.body = Fault::Body::NullData; }), false, nullptr, false},
    };
    int lists = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearFaults();
        book->headerRereshing();
        settle(++lists);
        ASSERT_EQ(book->rows().size(), 10u);
        const QStringList before = cids();

        server.setFault(kList, c.fault);
        // Only the case that waits past the timeout gets a short one: a slow machine must not turn
        // the other cases into timeouts.
        setApiTransferTimeoutMs(c.fault.delayMs ? 400 : 0);
        book->headerRereshing();
        ASSERT_TRUE(waitForRequests(kList, ++lists));
        ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
        processEvents();
        EXPECT_EQ(book->networkErrorView()->isHidden(), !c.network);
        EXPECT_FALSE(platform::RefreshHeader::of(book->mainTablew())->isRefreshing());
        EXPECT_EQ(alertShown(), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            platform::AlertView::dismissAll();
        }
        if (c.rowsKept) {
            EXPECT_EQ(cids(), before);
        } else {
            EXPECT_TRUE(book->rows().empty());
            EXPECT_FALSE(book->emptyView()->isHidden());
        }
    }

    // A failed later page is asked for again: by the placeholder's retry from page 1 where it
    // covers the list, at the next turn of the wheel where it does not (a refusal).
    server.clearFaults();
    book->headerRereshing();
    settle(++lists);
    server.setFault(kList, fault([](Fault& f) { f.httpStatus = 500; }));
    wheel(book->mainTablew(), 100);
    settle(++lists);
    EXPECT_EQ(book->rows().size(), 10u);
    EXPECT_FALSE(book->networkErrorView()->isHidden());
    EXPECT_FALSE(wheel(book->mainTablew(), 100));
    server.clearFaults();
    ASSERT_TRUE(tap(book->networkErrorView()->reloadButton()));
    settle(++lists);
    EXPECT_EQ(lastList().at("pageindex"), "1");
    server.setFault(kList, fault([](Fault& f) { f.errcode = 1002; }));
    wheel(book->mainTablew(), 100);
    settle(++lists);
    ASSERT_TRUE(tapAlertButtonAtIndex(0));
    server.clearFaults();
    wheel(book->mainTablew(), 100);
    settle(++lists);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_EQ(book->rows().size(), 20u);
    EXPECT_TRUE(book->networkErrorView()->isHidden());
}

TEST_F(ClientBookTest, RowsOpenTheirClientAndRowsWithoutAnIdSaySo)
{
    open();
    const auto first = book->groups().groups()[0].rows[0];
    tapRow(book->mainTablew(), {0, 0});
    auto detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lcid(), first.cid);
    // Coming back loads page 1 again.
    ASSERT_TRUE(waitFor([] { return hudDone(); }));
    const int lists = server.requestCount(kList);
    nav->popViewController(false);
    settle(lists + 1);

    const char* noCid =
        R"({"result":1,"errcode":0,"message":"","data":[{"id":"9","name":"无编号","phone":"13800000000",
            "lateststatus":{"status":2,"changetimeInt":1420000000}}]})";
    server.setFault(kList, [&] { Fault f; f.rawBody = noCid; return f; }());
    book->headerRereshing();
    settle(lists + 2);
    ASSERT_EQ(book->rows().size(), 1u);
    tapRow(book->mainTablew(), {0, 0});
    EXPECT_EQ(alertMessage(), "数据错误,请刷新后重试");
    EXPECT_EQ(nav->topViewController(), book);
    platform::AlertView::dismissAll();

    chooseSegment(1);
    settle(lists + 3);
    auto* cell = dynamic_cast<clients::ClientMainCell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tap(cell->nowButton()));
    processEvents();
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "数据有误,请稍后重试");
}

}  // namespace
