// Share-for-rewards, my rewards, the activity page with its rules, and the share report, against
// the devserver.
#include "EarningsFixture.h"

#include "earnings/ActivityDetailViewController.h"
#include "earnings/ShareRecords.h"
#include "earnings/SharePrizesCell.h"
#include "earnings/SharePrizesViewController.h"
#include "platform/kits/ShareKit.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"
#include "platform/web/WebView.h"
#include "ui/NoResurceView.h"
#include "ui/wifiView.h"

#include <QTest>

namespace earningstest {
namespace {

using namespace qorvtest;
using namespace earnings;
using platform::ProgressHUD;
using platform::ShareState;
using platform::ShareTarget;

// Ids come out in row order, so comparing the result checks which rows are present and how they
// are sorted in one step.
QStringList aids(const ActivityListViewController& screen)
{
    QStringList out;
    for (const QJsonObject& row : screen.list()->rows()) out << support::ValidateHelper::judgeisNSStringNull(row.value("aid"), 1);
    return out;
}

class RewardListTest : public EarningsFixture {
protected:
    // Returns a check to be run repeatedly instead of an answer for now. The lambda holds its own
    // shared pointer, so the screen stays alive while a wait still polls it. Both flags have to be
    // down, since a refresh and a load of further rows are tracked apart.
    template <class Screen>
    std::function<bool()> settled(const std::shared_ptr<Screen>& screen)
    {
        return [screen] {
            const auto& p = screen->list()->paging();
            return !p.isRefreshing() && !p.isLoadingMore();
        };
    }
    // The request count is taken before the push because the push is what starts the request;
    // counted afterwards, the request could already be included and the wait would look for one
    // more. A failed wait is recorded with EXPECT, as ASSERT cannot be used in a function that
    // returns a value.
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen)
    {
        const int before = count("wealth/getsharinglist");
        push(screen);
        EXPECT_TRUE(answered("wealth/getsharinglist", before, settled(screen)));
        return screen;
    }
    // A real tap on a segment; the rows empty at once and the segment's list arrives.
    void tapSegment(const std::shared_ptr<ActivityListViewController>& screen, int index)
    {
        // Taken before the tap, so that the request caused by the tap counts as new.
        const int before = count("wealth/getsharinglist");
        auto* seg = screen->segmentedControl();
        // The point comes from the control's own geometry, which keeps the tap on the segment
        // whatever width it was laid out with.
        const QPoint at = seg->rectForSegment(index).center().toPoint();
        QTest::mousePress(seg, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(seg, Qt::LeftButton, Qt::NoModifier, at);
        // This has to stand between the release and the wait: the wait lets the new rows in, and
        // the emptied list could no longer be seen.
        EXPECT_TRUE(screen->list()->rows().empty());
        EXPECT_TRUE(answered("wealth/getsharinglist", before, settled(screen)));
    }
    // The cast gives null when the row has no cell or one of another class, so callers assert the
    // pointer before using it.
    SharePrizesCell* cellAt(const ActivityListViewController& screen, int row)
    {
        return dynamic_cast<SharePrizesCell*>(screen.mainTable()->cellForRowAtIndexPath({0, row}));
    }
};

// The same cell class serves two styles: list "0" offers the share button and hides the view
// count, list "2" does the reverse. The third step goes back to the first segment to show that
// both parts are switched in both directions.
TEST_F(RewardListTest, TheTwoListsOfSharingForRewardsShowTheirRowsInTheirOwnStyle)
{
    auto screen = open(SharePrizesViewController::init());
    EXPECT_EQ(screen->lstatus(), "0");
    EXPECT_EQ(aids(*screen), (QStringList{"1", "2", "3", "4", "5", "6"}));
    SharePrizesCell* cell = cellAt(*screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->recommenButton()->isHidden());
    EXPECT_TRUE(cell->pageviews()->isHidden());
    EXPECT_EQ(cell->reward()->text(), "20元");
    // The row uses the small picture: "_small" goes in before the extension and the server's
    // address in front, so /upload/activity/1.jpg ends in /upload/activity/1_small.jpg.
    EXPECT_EQ(cell->pictureUrl(), QString::fromStdString(server->baseUrl()) + "/upload/activity/1_small.jpg");

    tapSegment(screen, 1);
    EXPECT_EQ(screen->lstatus(), "2");
    EXPECT_EQ(aids(*screen), (QStringList{"1", "2", "4", "7"}));
    // Fetched anew because the tap emptied and refilled the table; the earlier pointer need not
    // belong to the row now shown.
    cell = cellAt(*screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->recommenButton()->isHidden());
    EXPECT_FALSE(cell->pageviews()->isHidden());
    EXPECT_EQ(cell->pageviews()->text(), "浏览量:56");

    tapSegment(screen, 0);
    cell = cellAt(*screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->recommenButton()->isHidden());
    EXPECT_TRUE(cell->pageviews()->isHidden());
    // A JSON null turned into text by mistake would show up here as the word itself, in whichever
    // label it landed.
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("null")) << t.toStdString();

    // The bar action is called directly and without a sender. The wait after it lets the pushed
    // screen's own list request finish before the top screen is read.
    screen->rightBarBtnAction(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(top<MySharePrizesViewController>());
}

// The two lists split the broker's shares between them: 1 and 7 under status "3", 2 and 4 under
// "4", which together are the ids 1, 2, 4 and 7 of the sharing screen's second segment.
TEST_F(RewardListTest, MyRewardsListsCollectedAndUncollectedRewardsWithTheirViews)
{
    auto screen = open(MySharePrizesViewController::init());
    EXPECT_EQ(screen->lstatus(), "3");
    EXPECT_EQ(aids(*screen), (QStringList{"1", "7"}));
    tapSegment(screen, 1);
    EXPECT_EQ(screen->lstatus(), "4");
    EXPECT_EQ(aids(*screen), (QStringList{"2", "4"}));
    // Two rows, matching the two ids just checked. Only the start of the text is compared, since
    // the number of views differs by activity.
    for (int row = 0; row < 2; ++row) {
        SharePrizesCell* cell = cellAt(*screen, row);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->recommenButton()->isHidden());
        EXPECT_TRUE(cell->pageviews()->text().startsWith("浏览量:"));
    }
    EXPECT_TRUE(screen->list()->emptyView()->isHidden());
}

TEST_F(RewardListTest, EmptyListsSayTheirOwnMessage)
{
    // Signing in comes before any screen is opened, so that the list requests below are made for
    // the broker who has no shares or rewards.
    signIn(kEmptyBroker);
    auto shares = open(SharePrizesViewController::init());
    // The message belongs to the second segment, the broker's own shares, so the screen has to be
    // moved there first.
    tapSegment(shares, 1);
    EXPECT_FALSE(shares->list()->emptyView()->isHidden());
    EXPECT_TRUE(findLabel("暂无分享"));
    auto rewards = open(MySharePrizesViewController::init());
    EXPECT_FALSE(rewards->list()->emptyView()->isHidden());
    EXPECT_TRUE(findLabel("暂无奖励，再接再厉"));
}

// Each screen goes through every fault in turn while staying open. A round is one failing request
// followed by one good one, so the next fault again starts from a full list.
TEST_F(RewardListTest, EveryFaultEndsTheIndicatorsAndKeepsTheRows)
{
    const struct {
        const char* name;
        // A factory and not a finished screen: each screen is built when its turn comes, after the
        // one before it has been popped.
        std::function<std::shared_ptr<ActivityListViewController>()> make;
        // Rows of the first segment with no fault set: six for the sharing list, two for the
        // rewards list.
        size_t rows;
    } screens[] = {
        {"sharing for rewards", [] { return SharePrizesViewController::init(); }, 6},
        {"my rewards", [] { return MySharePrizesViewController::init(); }, 2},
    };
    for (const auto& s : screens) {
        auto screen = open(s.make());
        ASSERT_EQ(screen->list()->rows().size(), s.rows);
        for (const FaultCase& c : faultCases()) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            // The fault must be in place before getData sends the request it is meant to spoil.
            setFault("wealth/getsharinglist", c);
            const int before = count("wealth/getsharinglist");
            screen->getData();
            ASSERT_TRUE(answered("wealth/getsharinglist", before, settled(screen)));
            EXPECT_NE(hudKind(), "spinner");
            // An answer with null data counts as a good answer with no rows, so 6 rows become 0.
            // Under the other faults the 6 rows stay as they were.
            EXPECT_EQ(screen->list()->rows().size(), c.nullData() ? 0u : s.rows);
            // The rows stay in sight; only the failed exchange says so in an alert.
            EXPECT_TRUE(screen->list()->networkErrorView()->isHidden());
            EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
            expectFaultAlertText(c);
            // The alert and the fault are both cleared before the next request; an alert left
            // standing would be taken for one of the following round.
            platform::AlertView::dismissAll();
            clearFaults();
            // A second count for the recovery request, since the failing one has already raised
            // the first.
            const int again = count("wealth/getsharinglist");
            screen->getData();
            ASSERT_TRUE(answered("wealth/getsharinglist", again, settled(screen)));
            EXPECT_EQ(screen->list()->rows().size(), s.rows);
            EXPECT_TRUE(screen->list()->networkErrorView()->isHidden());
        }
        // The finished screen leaves the stack before the next one is opened, and the events are
        // run so that the change has taken effect.
        nav->popToRootViewController(false);
        processEvents();
    }
}

TEST_F(RewardListTest, ARowOpensItsActivityAndARowWithoutIdSaysSo)
{
    auto screen = open(SharePrizesViewController::init());
    // The delegate is called directly, with section 0 and row 1. That is the second row, hence
    // activity "2" below.
    screen->mainTable()->delegate()->didSelectRowAtIndexPath(*screen->mainTable(), {0, 1});
    processEvents();
    auto detail = top<ActivityDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_GE(screen->list()->rows().size(), 2u);
    // A copy of the record, so the comparisons do not depend on the list keeping its rows.
    const QJsonObject record = screen->list()->rows()[1];
    EXPECT_EQ(detail->lactivityid(), "2");
    EXPECT_EQ(detail->name(), record.value("hname").toString());
    EXPECT_EQ(detail->sharUrl(), record.value("sharingurl").toString());
    // The activity page receives the path of the full picture, with neither "_small" nor a host:
    // both belong to what the row itself shows.
    EXPECT_EQ(detail->sharImage(), "/upload/activity/2.jpg");
    // The same list screen is used again below, so the activity page is popped off it first.
    nav->popToViewController(screen, false);
    processEvents();

    devserver::Fault noAid;
    // The codes mark the answer as a success, so its single row replaces the six. That row has a
    // name but a null id, which lets it be shown and tapped yet gives it no activity to open.
    noAid.rawBody = R"({"result": 1, "errcode": 0, "data": [{"hname": "无号活动", "aid": null}]})";
    server->setFault("wealth/getsharinglist", noAid);
    const int before = count("wealth/getsharinglist");
    screen->getData();
    ASSERT_TRUE(answered("wealth/getsharinglist", before, settled(screen)));
    // Confirms that the replacement list is in place; without this the tap could land on an old
    // row that has an id.
    ASSERT_EQ(screen->list()->rows().size(), 1u);
    screen->mainTable()->delegate()->didSelectRowAtIndexPath(*screen->mainTable(), {0, 0});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "数据有误,请稍后重试!");
    // Compares the screen itself and not just its class, so a second list pushed on top would fail
    // as well.
    EXPECT_EQ(top<SharePrizesViewController>(), screen);
}

// ---- Sharing and the share report ----

class ShareReportTest : public RewardListTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the nickname is stored on top of it. Share texts begin
        // with this nickname.
        RewardListTest::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("晓明看房"), "lnickname");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so that the stored nickname is not carried into
        // another test.
        support::ValidateHelper::clearUserDefaultWithKey("lnickname");
        RewardListTest::TearDown();
    }
    // Decides how a share ends once a target is chosen, whatever the target. It has to be called
    // before chooseTarget. The state is captured by value because the responder outlives this
    // call, and the error pair goes along with every state, success included.
    void respond(ShareState state)
    {
        platform::ShareKit::setResponder([state](ShareTarget, const platform::ShareContent&) {
            return platform::ShareKit::Outcome{state, {3, "refused"}};
        });
    }
    // Picks the share reports out of the server's log in the order they arrived, so back() is the
    // latest one. The entries are copies and do not change when more requests come in.
    std::vector<devserver::LoggedRequest> reports() const
    {
        std::vector<devserver::LoggedRequest> out;
        for (const auto& r : server->requests())
            if (r.path == "wealth/shareactivity") out.push_back(r);
        return out;
    }
    // Sets by hand what a tapped row would pass on. The values go in before the push, so the
    // screen has them when it appears; the picture is a bare path, as in the row's record.
    std::shared_ptr<ActivityDetailViewController> openDetail()
    {
        auto detail = ActivityDetailViewController::init();
        detail->setLactivityid("1");
        detail->setName("锦城府");
        detail->setSharUrl(QString::fromStdString(server->baseUrl()) + "/qorv/html/share-detail.html?id=1&style=1");
        detail->setSharImage("/upload/activity/1.jpg");
        return push(detail);
    }
};

// One activity page is shared five times with different targets and outcomes. The three successes
// must each add a report with the target's number; the failure and the cancelled share must add
// none.
TEST_F(ShareReportTest, EachCompletedShareFromTheActivityPageIsReportedWithItsTargetsNumber)
{
    // Counted before the page is opened, as its load may reach the server at once.
    const int pages = count("/qorv/html/share-detail.html");
    auto detail = openDetail();
    // The page's own indicator comes and goes with its load: the shares' messages are read after it.
    ASSERT_TRUE(waitFor([&] { return count("/qorv/html/share-detail.html") > pages; }));
    ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading() && !hudVisible(); }));
    // Empties the log once the page has loaded, so that the totals below are made up of the shares
    // alone.
    server->clearRequests();
    struct Case {
        ShareTarget target;
        ShareState state;
        const char* reported;  // nullptr: nothing is sent
    };
    const Case cases[] = {
        {ShareTarget::WeChatTimeline, ShareState::Success, "3"},
        {ShareTarget::QQ, ShareState::Success, "1"},
        {ShareTarget::SMS, ShareState::Success, "6"},
        {ShareTarget::QZone, ShareState::Fail, nullptr},
        {ShareTarget::SinaWeibo, ShareState::Cancel, nullptr},
    };
    // The running total of reports: 1, 2 and 3 after the successes, then still 3 after the failed
    // and the cancelled share.
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        respond(c.state);
        const int before = count("wealth/shareactivity");
        ASSERT_TRUE(tap(detail->shareButton()));
        const auto sheet = platform::ShareKit::lastSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->targets, shareTargets());
        ASSERT_TRUE(platform::ShareKit::chooseTarget(c.target));
        if (c.reported) {
            ++expected;
            ASSERT_TRUE(waitFor([&] { return count("wealth/shareactivity") > before; }));
            EXPECT_EQ(reports().back().fields.at("aid"), "1");
            EXPECT_EQ(reports().back().fields.at("sharingtype"), c.reported);
        }
        // For the cases that send nothing there is no request to wait for, so the test waits until
        // the app is idle and then checks that the total has not moved.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(reports().size(), expected);
        // The broker is told about a failure. For a cancelled share the test checks just that
        // nothing was sent.
        if (c.state == ShareState::Fail) {
            EXPECT_EQ(hudStatus(), "分享失败,请稍后重试!");
        }
        // Takes down this share's message, so that the next case does not read it as its own.
        ProgressHUD::dismiss();
    }

    // With no test responder the sheet only copies the link: cancelled, nothing reported.
    platform::ShareKit::setResponder(nullptr);
    ASSERT_TRUE(tap(detail->shareButton()));
    ASSERT_TRUE(platform::ShareKit::chooseTarget(ShareTarget::WeChatSession));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(reports().size(), expected);
    // The activity's picture goes out with the image host in front.
    EXPECT_EQ(present(platform::ShareKit::lastSheet(), "share sheet").content.image,
              QUrl(QString::fromStdString(server->baseUrl()) + "/upload/activity/1.jpg"));
}

// The share button in a list row goes through the same sheet as the activity page, but a success
// there sends no report.
TEST_F(ShareReportTest, ARowsShareIsNeverReported)
{
    auto screen = open(SharePrizesViewController::init());
    server->clearRequests();
    respond(ShareState::Success);
    SharePrizesCell* cell = cellAt(*screen, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tap(cell->recommenButton()));
    const auto sheet = platform::ShareKit::lastSheet();
    ASSERT_TRUE(sheet);
    // Asserted first because the next line reads row 0.
    ASSERT_FALSE(screen->list()->rows().empty());
    // The text for SMS is the nickname followed directly by the link, as a text message has no
    // separate place for an address.
    EXPECT_EQ(sheet->content.forTarget(ShareTarget::SMS).text, "晓明看房" + screen->list()->rows()[0].value("sharingurl").toString());
    EXPECT_EQ(sheet->content.forTarget(ShareTarget::QZone).units.at(ShareTarget::QZone).siteName, "汀岚");
    ASSERT_TRUE(platform::ShareKit::chooseTarget(ShareTarget::WeChatTimeline));
    // A report would be on its way by now; give it the turns a loopback exchange takes.
    ask("wealth/getwallet");
    EXPECT_TRUE(reports().empty());
}

TEST_F(ShareReportTest, AReportThatFailsShowsNothing)
{
    const int pages = count("/qorv/html/share-detail.html");
    auto detail = openDetail();
    // Its load has started and ended before the shares: the page's own indicator is not read as theirs.
    ASSERT_TRUE(waitFor([&] { return count("/qorv/html/share-detail.html") > pages; }));
    ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading() && !hudVisible(); }));
    respond(ShareState::Success);
    // The same page stays open for all the faults, so each round also shows that the one before
    // left it usable.
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("wealth/shareactivity", c);
        const int before = count("wealth/shareactivity");
        ASSERT_TRUE(tap(detail->shareButton()));
        ASSERT_TRUE(platform::ShareKit::chooseTarget(ShareTarget::QQ));
        ASSERT_TRUE(waitFor([&] { return count("wealth/shareactivity") > before; }));
        // The report has failed or been answered, with the fault still in place.
        ASSERT_TRUE(waitFor(networkIdle));
        clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        // The share is done for the broker whatever became of its report.
        EXPECT_FALSE(alertShown());
        EXPECT_FALSE(hudVisible());
        // The app reports once, and the network layer never sends the report again, also when
        // its connection closed without an answer.
        ASSERT_TRUE(waitUntilIdle());
        // Exactly one more than before the tap. A count read only after the idle wait would
        // include a repeated report.
        EXPECT_EQ(count("wealth/shareactivity"), before + 1);
        EXPECT_EQ(top<ActivityDetailViewController>(), detail);
    }
}

// The list of the broker's shares under the activity shared asks again once the share's report
// has gone, where the broker has it: with the report's answer, and when its answer was lost (the
// server may hold the share all the same).
TEST_F(ShareReportTest, TheListOfSharesBelowAsksAgainAfterAReportAnsweredOrLost)
{
    auto screen = open(SharePrizesViewController::init());
    // Moves to the broker's own shares, list "2", the one a new share is added to.
    tapSegment(screen, 1);
    ASSERT_EQ(aids(*screen), (QStringList{"1", "2", "4", "7"}));
    respond(ShareState::Success);
    struct Case {
        const char* name;
        const char* aid;
        bool lost;
    };
    // Activities 3 and 5 are not among 1, 2, 4 and 7, so finding them afterwards proves both that
    // the share was recorded and that the list was fetched again. Two different ids are needed
    // because the first is already listed in the second round.
    for (const Case& c : {Case{"answered", "3", false}, Case{"its answer lost", "5", true}}) {
        SCOPED_TRACE(c.name);
        auto detail = ActivityDetailViewController::init();
        detail->setLactivityid(c.aid);
        detail->setName("锦城府");
        detail->setSharUrl(QString::fromStdString(server->baseUrl()) + "/qorv/html/share-detail.html?id=1&style=1");
        push(detail);
        ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading() && !hudVisible(); }));
        // Set after the page has loaded and just before the share, so that it spoils the report
        // alone.
        if (c.lost) server->setFault("wealth/shareactivity", [] { devserver::Fault f; f.dropAnswer = true; return f; }());
        // The new list request has to come while the activity page is still on top, before the
        // broker goes back.
        const int lists = count("wealth/getsharinglist");
        ASSERT_TRUE(tap(detail->shareButton()));
        ASSERT_TRUE(platform::ShareKit::chooseTarget(ShareTarget::QQ));
        ASSERT_TRUE(answered("wealth/getsharinglist", lists, settled(screen)));
        clearFaults();
        EXPECT_FALSE(alertShown());
        EXPECT_TRUE(aids(*screen).contains(QString::fromLatin1(c.aid))) << aids(*screen).join(' ').toStdString();
        // The fetch keeps the chosen segment and does not fall back to list "0".
        EXPECT_EQ(screen->lstatus(), "2");
        ASSERT_TRUE(detail->navigationItem().leftBarButtonItem);
        ASSERT_TRUE(tap(detail->navigationItem().leftBarButtonItem->customView()));
        // Back on the same list screen, from where the next round starts.
        ASSERT_TRUE(waitFor([&] { return top<SharePrizesViewController>() == screen; }));
    }
}

// ---- The activity page and its rules ----

TEST_F(ShareReportTest, TheActivityPageLoadsUnderItsIndicatorAndLeadsToItsRules)
{
    const int before = count("/qorv/html/share-detail.html");
    auto detail = openDetail();
    ASSERT_TRUE(waitFor([&] { return count("/qorv/html/share-detail.html") > before; }));
    ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading() && !hudVisible(); }));
    EXPECT_EQ(detail->webView()->url().toString(),
              QString::fromStdString(server->baseUrl()) + "/qorv/html/share-detail.html?id=1&style=1");

    detail->rightBarBtnAction(nullptr);
    processEvents();
    auto rules = top<RuleViewController>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->aid(), "1");
    // Waits for the address alone. The rules page need not have finished loading for the check
    // below.
    ASSERT_TRUE(waitFor([&] { return !rules->webView()->url().isEmpty(); }));
    EXPECT_EQ(rules->webView()->url().toString(),
              QString::fromStdString(server->baseUrl()) + "/qorv/html/share-rule.html?id=1");
}

// Three ways a page load can go wrong, one after the other: an error while the page is shown,
// going back during the load, and going back before the load has begun.
TEST_F(ShareReportTest, AFailingPageSaysWhyAndGoingBackWhileLoadingLeavesNoIndicator)
{
    devserver::Fault broken;
    broken.httpStatus = 500;
    server->setFault("/qorv/html/share-detail.html", broken);
    auto detail = openDetail();
    ASSERT_TRUE(waitFor([&] { return hudKind() == "error"; }));
    // Only the fixed beginning is compared; the reason after it comes from the failed load.
    EXPECT_TRUE(hudStatus().startsWith("错误信息:")) << hudStatus().toStdString();
    ProgressHUD::dismiss();
    nav->popToRootViewController(false);
    processEvents();

    // The page is held back until the broker has gone back.
    devserver::Fault slow;
    // A held answer stays out until clearFaults releases it, which keeps the page loading for as
    // long as the test needs.
    slow.held = true;
    server->setFault("/qorv/html/share-detail.html", slow);
    detail = openDetail();
    ASSERT_TRUE(waitFor([&] { return hudStatus() == "亲,准备数据中,请稍候..."; }));
    detail->leftBarBtnAction(nullptr);
    // Released after the broker has left, so the load ends with its screen already off the stack.
    server->clearFaults();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(hudVisible());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    nav->popToRootViewController(false);
    processEvents();

    // Gone back before the page even started, the screen still alive: the start that comes later
    // puts up no indicator over the list.
    server->setFault("/qorv/html/share-detail.html", slow);
    detail = ActivityDetailViewController::init();
    detail->setLactivityid("1");
    // Pushed through the navigation controller directly, with the back action on the very next
    // line, so no events are run between the two. The local pointer keeps the screen and its web
    // view alive, and the load can still start.
    nav->pushViewController(detail, false);
    detail->leftBarBtnAction(nullptr);
    ASSERT_TRUE(waitFor([&] { return detail->webView()->isLoading(); }));
    // Runs what the start of the load has queued; an indicator wrongly put up by it would be
    // visible in the next check.
    processEvents();
    EXPECT_FALSE(hudVisible()) << hudStatus().toStdString();
    server->clearFaults();
}

// Going back while the page loads, with another screen's request out under its own spinner: the
// page's failure that comes afterwards shows nothing over the list and ends no other spinner.
TEST_F(ShareReportTest, APageThatFailsAfterGoingBackShowsNothingAndEndsNoOtherSpinner)
{
    // The ticket stands for this one spinner, so the test can later ask whether it is still
    // pending and end it alone.
    const ProgressHUD::Ticket other = ProgressHUD::show(QStringLiteral("别处加载中"), false);
    // The page's answer, a failure, is held back until the broker has gone back.
    devserver::Fault late;
    late.held = true;
    late.httpStatus = 500;
    server->setFault("/qorv/html/share-detail.html", late);
    const int before = count("/qorv/html/share-detail.html");
    auto detail = openDetail();
    // Both conditions are needed: the request has reached the server, and the page's own text has
    // taken the place of the other spinner's.
    ASSERT_TRUE(waitFor([&] {
        return count("/qorv/html/share-detail.html") > before && hudStatus() == "亲,准备数据中,请稍候...";
    }));
    ASSERT_TRUE(tap(detail->navigationItem().leftBarButtonItem->customView()));
    EXPECT_EQ(nav->topViewController(), root);
    server->clearFaults();
    // The local pointer keeps the page's web view alive after it left the stack, so the end of its
    // load can still be observed.
    ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(ProgressHUD::isPending(other));
    EXPECT_EQ(hudKind(), "spinner");
    // The other text is in sight again, which shows that the page withdrew its own indicator and
    // nothing else.
    EXPECT_EQ(hudStatus(), "别处加载中");
    ProgressHUD::dismiss(other);
}

TEST_F(ShareReportTest, GoingBackWhileThePageLoadsTakesARealTapAtOnce)
{
    // The page is held back until the broker has gone back.
    server->setFault("/qorv/html/share-detail.html", [] { devserver::Fault f; f.held = true; return f; }());
    auto list = open(SharePrizesViewController::init());
    // Opened by a tap on the row, so the list lies underneath and is where the back button must
    // lead.
    ASSERT_TRUE(tap(list->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitFor([&] { return top<ActivityDetailViewController>() != nullptr; }));
    auto detail = top<ActivityDetailViewController>();
    ASSERT_TRUE(waitFor([&] { return hudStatus() == "亲,准备数据中,请稍候..."; }));
    ASSERT_TRUE(detail->webView()->isLoading());
    // The bar is usable under the page's indicator: the back button takes the press at once (a
    // tap that waited for a blocking spinner to end would only go once the page had come).
    QWidget* back = detail->navigationItem().leftBarButtonItem->customView();
    {
        // Lives just for this block, so the later taps in the test go through the usual way.
        TouchWithoutWaiting now;
        ASSERT_TRUE(tap(back));
    }
    EXPECT_EQ(top<SharePrizesViewController>(), list);
    // The page is let go after the return to the list has been checked, which proves that the tap
    // did not depend on the load ending.
    server->clearFaults();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(top<SharePrizesViewController>(), list);
    EXPECT_FALSE(hudVisible());
    // The list underneath is usable at once.
    ASSERT_TRUE(tap(list->mainTable()->cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(waitFor([&] { return top<ActivityDetailViewController>() != nullptr; }));
    EXPECT_EQ(present(top<ActivityDetailViewController>(), "activity's page on top").lactivityid(), "2");
}

TEST_F(ShareReportTest, ALoadThatEndsWithNothingToShowEndsItsIndicator)
{
    // An empty answer: the page load stops without a page and without an error.
    server->setFault("/qorv/html/share-detail.html", [] { devserver::Fault f; f.httpStatus = 204; return f; }());
    const int before = count("/qorv/html/share-detail.html");
    auto detail = openDetail();
    ASSERT_TRUE(waitFor([&] { return count("/qorv/html/share-detail.html") > before; }));
    ASSERT_TRUE(waitFor([&] { return !detail->webView()->isLoading(); }));
    ASSERT_TRUE(waitUntilIdle());
    // The indicator is waited for and not read once, as it may go slightly later than the load.
    // The failure message carries the text still showing.
    EXPECT_TRUE(waitFor([] { return !hudVisible(); })) << hudStatus().toStdString();
    EXPECT_EQ(top<ActivityDetailViewController>(), detail);
}

}  // namespace
}  // namespace earningstest
