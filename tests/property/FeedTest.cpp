// The home feed: the row record and its lines without a window, then the screen against the
// devserver: paging (10, then 4, then none), pull to refresh, the shop toggle across a further
// page, the message badge, the city title, the row and recommend taps, every fault of the list
// request, and the wider row layout.
#include "PropertyServerFixture.h"
#include "harness/ListInput.h"
#include "harness/Services.h"
#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/TableView.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/HouseListItem.h"
#include "property/city/CitySelectViewController.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/FeedLogic.h"
#include "property/feed/FeedRow.h"
#include "property/feed/HomeMainCell.h"
#include "property/feed/HomeMainVC.h"
#include "support/QVImageUtil.h"
#include "ui/InfoViewController.h"
#include "ui/wifiView.h"
#include "ui/NoResurceView.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainterPath>
#include <QJsonDocument>
#include <algorithm>
#include <functional>

using namespace qorvtest;
using property::FeedLogic;
using property::FeedRow;
using property::HomeMainVC;
using property::HouseListItem;

namespace {

HouseListItem item(const char* json) { return HouseListItem::fromJson(QJsonDocument::fromJson(json).object()); }

QString runsText(const FeedRow& row)
{
    QString out;
    for (const auto& run : row.recommendRuns) out += run.text;
    return out;
}

// ---- The record and its lines ----

TEST(FeedRow, LinesFromTheRecord)
{
    struct Case {
        const char* record;
        QString name, price, commission, recommend;
    };
    const Case cases[] = {
        {R"({"area":"锦江区","housename":"玉林公馆","price":12000,"pricenew":0.025,"recommendnum":12})",
         "[锦江区]玉林公馆", "均价: 12000元/㎡", "最高佣金 2.5%/套", "已有12人推荐"},
        {R"({"area":"武侯区","housename":"A","price":"9731","pricenew":0.5})", "[武侯区]A", "均价: 9731元/㎡",
         "最高佣金 50.0%/套", "已有0人推荐"},
        {R"({"housename":"B","price":0,"pricenew":1})", "B", "均价: 待定", "最高佣金 1元/套", "已有0人推荐"},
        {R"({"housename":"C","price":-5,"pricenew":"8000"})", "C", "均价: 待定", "最高佣金 8000元/套", "已有0人推荐"},
        {R"({"housename":"D","price":"","pricenew":""})", "D", "均价: 待定", "最高佣金 0.0%/套", "已有0人推荐"},
        // The exact decimal wins: 0.0055 is 0.55%, rounded half away from zero.
        {R"({"housename":"E","pricenew":0.0055,"recommendnum":"3"})", "E", "均价: 待定", "最高佣金 0.6%/套",
         "已有3人推荐"},
        {R"({"housename":null,"area":null,"price":null,"pricenew":null,"recommendnum":null})", "", "均价: 待定",
         "最高佣金 0.0%/套", "已有0人推荐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const FeedRow row = FeedRow::from(item(c.record), false);
        EXPECT_EQ(row.nameLine, c.name);
        EXPECT_EQ(row.priceLine, c.price);
        EXPECT_EQ(row.commissionLine, c.commission);
        EXPECT_EQ(runsText(row), c.recommend);
    }
    // The count stands out in red between the grey words.
    const FeedRow row = FeedRow::from(item(R"({"recommendnum":12})"), false);
    ASSERT_EQ(row.recommendRuns.size(), 3u);
    EXPECT_EQ(row.recommendRuns[1].color, QColor(255, 80, 80));
    EXPECT_EQ(row.recommendRuns[0].color, QColor(171, 171, 171));
}

TEST(FeedRow, PictureBadgeCollectStateAndSparseRecords)
{
    platform::Config config = platform::Config::defaults();
    config.set("imageHost", "http://img.test");
    platform::Config::setCurrent(config);
    struct Case {
        const char* record;
        QString picture;
        bool badge;
    };
    const Case cases[] = {
        {R"({"imgurl":"","isnew":1})", "", true},
        {R"({"imgurl":"/upload/house/1.jpg","isnew":"1"})", "http://img.test/upload/house/1.jpg", true},
        {R"({"imgurl":"upload/house/1.jpg","isnew":2})", "http://img.test/upload/house/1.jpg", false},
        {R"({"imgurl":"https://cdn.test/h.png"})", "https://cdn.test/h.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const FeedRow row = FeedRow::from(item(c.record), false);
        // The list size of the full address; nothing at all without a picture.
        EXPECT_EQ(row.pictureUrl, c.picture.isEmpty() ? QString() : support::QVImageUtil::getActImageUrl(c.picture, 6));
        EXPECT_EQ(row.showNewBadge, c.badge);
    }
    EXPECT_EQ(FeedRow::from(item("{}"), true).collectImage, "collect_p");
    EXPECT_EQ(FeedRow::from(item("{}"), false).collectImage, "collect_n");

    // A record without "sid" or "iscollected" is a row that is not in the shop, never a failure.
    const HouseListItem sparse = item(R"({"housename":"无编号"})");
    EXPECT_EQ(sparse.sid, "");
    EXPECT_FALSE(sparse.iscollected);
    EXPECT_TRUE(item(R"({"sid":7,"iscollected":"1"})").iscollected);
    EXPECT_EQ(item(R"({"sid":7})").sid, "7");
    platform::Config::setCurrent(platform::Config::defaults());
}

TEST(FeedLogic, CityTitleAndMessageBadge)
{
    EXPECT_EQ(FeedLogic::cityTitle("").text, "成都市");
    EXPECT_EQ(FeedLogic::cityTitle("").arrowX, 126);
    EXPECT_EQ(FeedLogic::cityTitle("北京").text, "北京");
    EXPECT_EQ(FeedLogic::cityTitle("北京").arrowX, 111);

    struct Case {
        const char* answer;  // null: the exchange failed or the body was no JSON object
        std::optional<QString> badge;
    };
    const Case cases[] = {
        {R"({"result":1,"errcode":0,"data":3})", "3"},
        {R"({"result":1,"errcode":0,"data":"12"})", "12"},
        {R"({"result":1,"errcode":0,"data":0})", std::nullopt},
        {R"({"result":1,"errcode":0,"data":null})", std::nullopt},
        {R"({"result":0,"errcode":1001,"data":5})", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "none");
        const api::Answer answer =
            c.answer ? api::Answer(QJsonDocument::fromJson(c.answer).object()) : api::Answer(std::nullopt);
        EXPECT_EQ(FeedLogic::newMessageBadge(answer), c.badge);
    }
    EXPECT_TRUE(FeedLogic::narrowRows(320));
    EXPECT_EQ(FeedLogic::rowHeight(320), 186);
    EXPECT_EQ(FeedLogic::rowHeight(375), 212);
}

// ---- The screen ----

class FeedTest : public proptest::PropertyServerFixture {
protected:
    std::shared_ptr<HomeMainVC> open()
    {
        feed = std::make_shared<HomeMainVC>();
        show(feed);
        return feed;
    }
    int rows() const { return feed->list()->list().rowCount(); }
    bool settled() const { return !platform::ProgressHUD::isVisible(); }
    bool loaded(int n) { return waitFor([&] { return rows() == n && settled(); }); }
    property::HomeMainCell* cell(int row)
    {
        return dynamic_cast<property::HomeMainCell*>(feed->mainTablew()->cellForRowAtIndexPath({0, row}));
    }
    // The row's cell, for a check of what it shows: a row without one fails the case.
    property::HomeMainCell& shown(int row) { return present(cell(row), "cell of the feed's row " + std::to_string(row)); }
    // The requests of one path so far, in order, and their fields.
    std::vector<std::map<std::string, std::string>> asked(const std::string& path) const
    {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : server.requests())
            if (r.path == path) out.push_back(r.fields);
        return out;
    }
    QStringList pagesAsked() const
    {
        QStringList out;
        for (const auto& f : asked("home/houselist")) out << QString::fromStdString(f.at("pageindex"));
        return out;
    }

    std::shared_ptr<HomeMainVC> feed;
};

TEST_F(FeedTest, PagesOfTenThenFourThenNoneAndPullToRefreshReplaces)
{
    open();
    ASSERT_TRUE(loaded(10));
    EXPECT_EQ(feed->title(), "汀岚");
    EXPECT_EQ(feed->mainTablew()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(feed->list()->heightForRowAtIndexPath(*feed->mainTablew(), {0, 0}), 186);
    ASSERT_TRUE(cell(0));
    EXPECT_EQ(shown(0).tag(), 99);
    EXPECT_EQ(shown(0).propertyName()->text(), "[" + feed->list()->rows()[0].area + "]" + feed->list()->rows()[0].housename);

    // By the wheel and the keys: a refused page 2 is asked for again; a short page is not the end
    // for the feed, an empty one is; a pull at the top replaces the rows and paging starts over.
    checkPagingByInput({feed->list(), &server, "home/houselist", fault([](devserver::Fault& f) { f.errcode = 1001; })});
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "2", "3", "1"}));
    EXPECT_EQ(rows(), 10);
    const auto first = firstRequestFields(server, "home/houselist");
    EXPECT_EQ(first.at("listtype"), "1");
    EXPECT_EQ(first.at("iscollected"), "0");
    EXPECT_EQ(first.at("housetype"), "0");
    EXPECT_EQ(first.at("areaid"), "");
    EXPECT_EQ(first.at("pagesize"), "10");

    // The eleventh building shows after wheel turns, under the feed's own progress text while
    // its page is out.
    server.setFault("home/houselist", fault([](devserver::Fault& f) { f.held = true; }));
    wheel(feed->mainTablew(), 100);
    EXPECT_EQ(hudStatus(), "加载更多,请稍候...");
    server.clearFaults();
    ASSERT_TRUE(loaded(14));
    wheel(feed->mainTablew(), 3);
    EXPECT_TRUE(cell(10) && cell(10)->isVisible());
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("<null>") || t.contains("(null)")) << t.toStdString();
}

// With the mouse or a touchpad, the feed refreshes only on purpose: a turn that carries it back up
// to its top, however fast, stops there and keeps the pages loaded; once it rests there (the
// turning paused), a new turn pulls and refreshes, as it always did from the top.
TEST_F(FeedTest, ATurnBackToTheTopStopsThereAndOnlyANewTurnThereRefreshes)
{
    open();
    ASSERT_TRUE(loaded(10));
    platform::TableView* table = feed->mainTablew();
    platform::RefreshHeader* header = feed->list()->header();
    const QPoint centre = table->rect().center();
    struct Turn {
        const char* name;
        std::function<void(int points)> up;  // one turn of that many points up, let go at its end
    };
    const Turn turns[] = {
        {"a mouse wheel", [&](int points) { wheel(table, -(points / int(platform::ScrollView::kWheelStep) + 1)); }},
        // A touchpad's steps of 12 points.
        {"a touchpad",
         [&](int points) {
             wheelAt(table, centre, QPoint(0, 96), points / 12 + 1);
             endWheelTurn();
         }},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        // The second page, and then the end of the feed.
        wheel(table, 100);
        ASSERT_TRUE(loaded(14));
        wheel(table, 100);
        ASSERT_TRUE(waitFor([&] { return feed->list()->footer()->hasNoMoreData() && settled(); }));
        const QStringList pages = pagesAsked();

        // Back up in one fast turn, several screens' worth past the top: the feed stands at its
        // top with no spinner, the header inviting a pull, and all 14 rows.
        t.up(int(table->contentOffset().y()) + 3 * table->height());
        EXPECT_EQ(table->contentOffset().y(), 0);
        EXPECT_FALSE(hudVisible());
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_EQ(header->statusText(), header->pullToRefreshText());
        EXPECT_EQ(table->numberOfRowsInSection(0), 14);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(pagesAsked(), pages);

        // The turn reached the top and paused there: a new turn pulls, and page 1 replaces the rows.
        t.up(6 * int(platform::ScrollView::kWheelStep));
        ASSERT_TRUE(loaded(10));
        EXPECT_EQ(pagesAsked(), pages + QStringList{"1"});
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_EQ(table->contentOffset().y(), 0);
    }
}

TEST_F(FeedTest, ShopToggleKeepsItsStateAcrossAFurtherPageAndSendsTheRightDirection)
{
    open();
    ASSERT_TRUE(loaded(10));
    // The first row not yet in the broker's shop.
    int i = 0;
    while (i < rows() && feed->list()->rows()[size_t(i)].iscollected) ++i;
    ASSERT_LT(i, rows());
    const HouseListItem row = feed->list()->rows()[size_t(i)];
    shown(i).collectButton()->click();
    ASSERT_TRUE(waitFor([&] { return hudKind() == "success"; }));
    EXPECT_EQ(hudStatus(), "楼盘已添加到您的店铺!");
    EXPECT_EQ(lastRequestFields(server, "user/addcollectedhouse").at("addorrm"), "True");
    EXPECT_EQ(lastRequestFields(server, "user/addcollectedhouse").at("sid"), row.sid.toStdString());
    EXPECT_TRUE(feed->list()->rows()[size_t(i)].iscollected);
    EXPECT_EQ(shown(i).collectImageName(), "collect_p");
    // The heart says it is filled.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(shown(i).collectButton())->state().checked);

    // A further page leaves the toggled row as it is; the next tap removes it.
    wheel(feed->mainTablew(), 100);
    ASSERT_TRUE(loaded(14));
    // The first Home puts the keys' row on the first row in view; the second takes it to the top.
    key(Qt::Key_Home);
    key(Qt::Key_Home);
    EXPECT_TRUE(feed->list()->rows()[size_t(i)].iscollected);
    shown(i).collectButton()->click();
    ASSERT_TRUE(waitFor([&] { return asked("user/addcollectedhouse").size() == 2 && hudKind() == "success"; }));
    EXPECT_EQ(hudStatus(), "此楼盘已成功从您的店铺中移除!");
    EXPECT_EQ(lastRequestFields(server, "user/addcollectedhouse").at("addorrm"), "False");
    EXPECT_EQ(shown(i).collectImageName(), "collect_n");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(shown(i).collectButton())->state().checked);

    // A refused, failed or unreadable toggle says so and leaves the flag as it was on screen; a
    // refusal leaves it on the server too.
    using Body = devserver::Fault::Body;
    struct Case {
        const char* name;
        devserver::Fault fault;
        const char* message;  // the alert's; "*" any
    };
    const Case cases[] = {
        {"past the timeout", qorvtest::fault([](auto& f) { f.held = true; }), "网络错误,请稍后重试"},
        {"status 500", qorvtest::fault([](auto& f) { f.httpStatus = 500; }), "网络错误,请稍后重试"},
        {"not JSON", qorvtest::fault([](auto& f) { f.body = Body::NotJson; }), "*"},
        {"a JSON list", qorvtest::fault([](auto& f) { f.body = Body::JsonList; }), "*"},
        {"refused", qorvtest::fault([](auto& f) { f.errcode = 1003; }), devserver::kRefusalMessage},
        {"dropped", qorvtest::fault([](auto& f) { f.drop = true; }), "网络错误,请稍后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("user/addcollectedhouse", c.fault);
        const size_t toggles = asked("user/addcollectedhouse").size();
        ASSERT_TRUE(tap(shown(i).collectButton()));
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "user/addcollectedhouse"));
        }
        ASSERT_TRUE(waitFor([&] { return alertShown() && settled(); }));
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(asked("user/addcollectedhouse").size(), toggles + 1);
        EXPECT_EQ(alertTitle(), "提示");
        if (std::string(c.message) != "*") {
            EXPECT_EQ(alertMessage(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(feed->list()->rows()[size_t(i)].iscollected);
        EXPECT_EQ(shown(i).collectImageName(), "collect_n");
        if (c.fault.errcode) {
            EXPECT_FALSE(qorvtest::shopHolds(server, row.sid));
        }
        platform::AlertView::dismissAll();
        // The server goes on with what it held back, too late for the app: the toggle starts from
        // the state it leaves.
        server.clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        if (qorvtest::shopHolds(server, row.sid)) {
            open();
            ASSERT_TRUE(loaded(10));
            ASSERT_TRUE(feed->list()->rows()[size_t(i)].iscollected);
            ASSERT_TRUE(tap(shown(i).collectButton()));
            ASSERT_TRUE(waitFor([&] { return hudKind() == "success"; }));
            ASSERT_FALSE(qorvtest::shopHolds(server, row.sid));
        }
    }

    // "data" null: the server took it; the answer says no more.
    server.setFault("user/addcollectedhouse", qorvtest::fault([](auto& f) { f.body = Body::NullData; }));
    ASSERT_TRUE(tap(shown(i).collectButton()));
    ASSERT_TRUE(waitFor([&] { return hudKind() == "success"; }));
    EXPECT_EQ(hudStatus(), "楼盘已添加到您的店铺!");
    EXPECT_TRUE(feed->list()->rows()[size_t(i)].iscollected);
    EXPECT_EQ(shown(i).collectImageName(), "collect_p");
    EXPECT_TRUE(qorvtest::shopHolds(server, row.sid));
}

TEST_F(FeedTest, MessageBadgeCountsNewMessagesAndOpeningTheListClearsIt)
{
    open();
    ASSERT_TRUE(loaded(10));
    auto item = feed->leftCustomItem();
    ASSERT_TRUE(item);
    // Nothing stored under "m_1": every Home-tab message is new.
    ASSERT_TRUE(waitFor([&] { return item->badgeValue().has_value(); }));
    EXPECT_EQ(lastRequestFields(server, "home/getnewmsgno").at("mtype"), "1");
    EXPECT_EQ(lastRequestFields(server, "home/getnewmsgno").at("lasttime"), "");
    EXPECT_GE(item->badgeValue()->toInt(), 1);

    item->buttonView()->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(item->badgeValue(), QString());
    auto messages = std::dynamic_pointer_cast<ui::InfoViewController>(nav->topViewController());
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->mtype(), "1");

    // Back on the feed with nothing newer than the stored time: the badge stays as it was.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("2099-01-01T00:00:00"), "m_1");
    const size_t counted = asked("home/getnewmsgno").size();
    nav->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return asked("home/getnewmsgno").size() > counted; }));
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    EXPECT_EQ(lastRequestFields(server, "home/getnewmsgno").at("lasttime"), "2099-01-01T00:00:00");
    EXPECT_EQ(item->badgeValue(), QString());
}

// Tab onto 消息 with its count on show: the ring goes round the button and the count reads whole
// (the ring lies under the red badge, never through it).
TEST_F(FeedTest, TheMessageCountReadsWholeWithTheKeysOnItsButton)
{
    open();
    ASSERT_TRUE(loaded(10));
    auto item = feed->leftCustomItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(waitFor([&] { return item->badge() && platform::Animation::runningCount() == 0; }));
    QWidget* window = app().window();
    platform::Label* badge = item->badge();
    const QRect badgeInWindow(badge->mapTo(window, QPoint(0, 0)), badge->size());
    platform::Button* button = item->buttonView();
    const QRect room = QRect(button->mapTo(window, QPoint(0, 0)), button->size()).adjusted(-6, -6, 6, 6);
    const auto drawn = [&](const QRect& r) {
        processEvents();
        return window->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // What the badge draws: its pill (round its corners, what lies under it shows through).
    const auto pill = [&](const QImage& shot) {
        QPainterPath shape;
        const QRectF r = QRectF(shot.rect()).adjusted(1, 1, -1, -1);
        shape.addRoundedRect(r, r.height() / 2, r.height() / 2);
        QList<QRgb> out;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shape.contains(QRectF(x, y, 1, 1))) out << shot.pixel(x, y);
        return out;
    };
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    const QImage badgeBare = drawn(badgeInWindow), roomBare = drawn(room);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(platform::shownFocusRing());
    EXPECT_NE(drawn(room), roomBare) << "the ring shows round 消息";
    const QList<QRgb> bare = pill(badgeBare);
    ASSERT_GT(bare.size(), 100);
    EXPECT_TRUE(pill(drawn(badgeInWindow)) == bare) << "the count reads as without the keys";
}

TEST_F(FeedTest, MessageBadgeStaysAsItWasAfterANoughtARefusalOrAFailure)
{
    open();
    ASSERT_TRUE(loaded(10));
    auto item = feed->leftCustomItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(waitFor([&] { return item->badgeValue().has_value(); }));
    const std::optional<QString> shown = item->badgeValue();
    ASSERT_GE(shown->toInt(), 1);

    using Body = devserver::Fault::Body;
    const std::pair<const char*, devserver::Fault> cases[] = {
        {"nought", qorvtest::fault([](auto& f) { f.rawBody = R"({"result":1,"errcode":0,"message":"","data":0})"; })},
        {"refused", qorvtest::fault([](auto& f) { f.errcode = 1005; })},
        {"data null", qorvtest::fault([](auto& f) { f.body = Body::NullData; })},
        {"past the timeout", qorvtest::fault([](auto& f) { f.held = true; })},
        {"status 500", qorvtest::fault([](auto& f) { f.httpStatus = 500; })},
        {"not JSON", qorvtest::fault([](auto& f) { f.body = Body::NotJson; })},
        {"a JSON list", qorvtest::fault([](auto& f) { f.body = Body::JsonList; })},
        {"dropped", qorvtest::fault([](auto& f) { f.drop = true; })},
    };
    for (const auto& [name, f] : cases) {
        SCOPED_TRACE(name);
        server.setFault("home/getnewmsgno", f);
        const size_t counted = asked("home/getnewmsgno").size();
        // Coming back to the feed asks again; past the timeout, the app gives up on the answer the
        // server holds.
        nav->pushViewController(std::make_shared<platform::ViewController>(), false);
        nav->popViewController(false);
        if (f.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "home/getnewmsgno"));
        }
        // Until the exchange has ended and what it posted has run: asked once.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(asked("home/getnewmsgno").size(), counted + 1);
        EXPECT_EQ(item->badgeValue(), shown);
        EXPECT_FALSE(alertShown());
        EXPECT_NE(hudKind(), "spinner");
    }
}

TEST_F(FeedTest, ChosenCityMovesTheTitleAndLoadsPageOneAgainWithTheSameFields)
{
    open();
    ASSERT_TRUE(loaded(10));
    EXPECT_EQ(feed->cityButton()->title(), "成都市");
    EXPECT_EQ(feed->cityArrow()->x(), 126);
    {
        // The arrow is drawn in a colour that stands out from the light navigation bar around it.
        QWidget* arrow = feed->cityArrow();
        const QImage shot = app().window()->grab().toImage();
        const QRect area(arrow->mapTo(app().window(), QPoint(0, 0)), arrow->size());
        const int barLightness = shot.pixelColor(area.left(), area.top() + 2).lightness();
        int darkest = 255;
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int l = shot.pixelColor(x, y).lightness();
                darkest = std::min(darkest, l);
                if (barLightness - l > 60) ink |= QRect(x, y, 1, 1);
            }
        EXPECT_GT(barLightness - darkest, 100) << "bar " << barLightness << ", arrow " << darkest;
        // A small flat arrow, not its picture stretched to the frame.
        EXPECT_LE(ink.height(), 6);
        EXPECT_LE(ink.width(), 10);
        EXPECT_GT(ink.width(), ink.height());
    }
    feed->cityButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(std::dynamic_pointer_cast<property::CitySelectViewController>(nav->topViewController()));
    nav->popViewController(false);
    processEvents();

    // What the picker does after a choice: it stores the city and tells the feed.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("北京"), "lcityName");
    const auto before = asked("home/houselist").size();
    feed->cityrefresh();
    ASSERT_TRUE(waitFor([&] { return asked("home/houselist").size() == before + 1 && settled(); }));
    EXPECT_EQ(feed->cityButton()->title(), "北京");
    EXPECT_EQ(feed->cityArrow()->x(), 111);
    const auto& reqs = asked("home/houselist");
    EXPECT_EQ(reqs.back(), reqs.front());
}

TEST_F(FeedTest, RowTapOpensTheBuildingAndRecommendOpensTheInstalledScreen)
{
    std::vector<property::RecommendClientsArgs> opened;
    property::ClientScreenHooks hooks;
    hooks.recommendClients = [&](const property::RecommendClientsArgs& a) {
        opened.push_back(a);
        return std::make_shared<platform::ViewController>();
    };
    property::ClientScreenHooks::install(hooks);
    open();
    ASSERT_TRUE(loaded(10));
    const HouseListItem row = feed->list()->rows()[0];

    feed->list()->didSelectRowAtIndexPath(*feed->mainTablew(), {0, 0});
    processEvents();
    auto detail = std::dynamic_pointer_cast<property::BuldingDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lsid(), row.sid);
    EXPECT_EQ(detail->shreImage(), base() + row.imgurl);  // the full picture, not its list size
    nav->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return settled(); }));

    shown(0).recommendButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].propertyName, row.housename);
    EXPECT_EQ(opened[0].hid, row.houseid);
    EXPECT_EQ(opened[0].sid, row.sid);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->popViewController(false);
    processEvents();

    // A row without a building id or house id says so and opens nothing.
    feed->nowRecommendActionWithlid(QString(), 99 + 100);
    EXPECT_EQ(hudStatus(), "数据有误,请刷新后重试!");
    feed->collectActionWithlid(QString(), 99);
    EXPECT_EQ(hudStatus(), "数据错误!");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(FeedTest, EveryFaultOfTheListEndsItsIndicatorsAndKeepsTheRows)
{
    using Body = devserver::Fault::Body;
    struct Case {
        const char* name;
        devserver::Fault fault;
        QString alert;      // "": none; "*": "提示" with the server's message
        bool emptyList;     // a null page 1 is an empty list
    };
    auto fault = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"past the timeout", fault([](auto& f) { f.held = true; }), "网络错误,请稍后重试", false},
        {"status 500", fault([](auto& f) { f.httpStatus = 500; }), "网络错误,请稍后重试", false},
        {"not JSON", fault([](auto& f) { f.body = Body::NotJson; }), "*", false},
        {"a JSON list", fault([](auto& f) { f.body = Body::JsonList; }), "*", false},
        {"data null", fault([](auto& f) { f.body = Body::NullData; }), "", true},
        {"refused", fault([](auto& f) { f.errcode = 1001; }), devserver::kRefusalMessage, false},
        {"dropped", fault([](auto& f) { f.drop = true; }), "网络错误,请稍后重试", false},
    };
    for (const Case& c : cases) {
        for (bool more : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (more ? " (next page)" : " (page 1)"));
            open();
            ASSERT_TRUE(loaded(10));
            server.setFault("home/houselist", c.fault);
            const size_t before = asked("home/houselist").size();
            // Turned to the end, or pulled at the top; past the timeout, the app gives up on the
            // answer the server holds.
            wheel(feed->mainTablew(), more ? 100 : -6);
            if (c.fault.held) {
                ASSERT_TRUE(giveUpOnHeld(server, "home/houselist"));
            }
            ASSERT_TRUE(waitFor([&] {
                return asked("home/houselist").size() > before && settled() && (c.alert.isEmpty() || alertShown());
            }));
            // Asked once, also over a connection closed unanswered.
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(asked("home/houselist").size(), before + 1);
            if (c.alert.isEmpty()) EXPECT_FALSE(alertShown());
            else if (c.alert == "*") EXPECT_EQ(alertTitle(), "提示");
            else EXPECT_EQ(alertMessage(), c.alert);
            // The rows stay in sight under the one alert: no network placeholder over them.
            EXPECT_FALSE(feed->list()->networkErrorView()->isVisible());
            // Where the list rested when it asked: at its end, or at its top.
            EXPECT_EQ(feed->mainTablew()->contentOffset(),
                      more ? feed->mainTablew()->maximumContentOffset() : QPointF(0, 0));
            EXPECT_EQ(rows(), c.emptyList && !more ? 0 : 10);
            if (c.emptyList && !more) {
                EXPECT_TRUE(feed->list()->emptyView()->isVisible());
            }
            EXPECT_FALSE(feed->list()->header()->isRefreshing());
            EXPECT_FALSE(feed->list()->footer()->isRefreshing());
            for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("<null>") || t.contains("(null)"));
            platform::AlertView::dismissAll();
            server.clearFaults();

            // The failed page is asked for again at the next turn.
            if (more && !c.emptyList) {
                wheel(feed->mainTablew(), 100);
                ASSERT_TRUE(loaded(14));
                EXPECT_EQ(pagesAsked().back(), "2");
            }
            app().setRootViewController(nullptr);
            nav.reset();
            feed.reset();
            processEvents();
        }
    }
}

class WideFeedTest : public FeedTest {
protected:
    void adjustOptions(platform::Application::Options& options) override
    {
        FeedTest::adjustOptions(options);
        options.screenSize = QSize(375, 667);
    }
};

TEST_F(WideFeedTest, WiderScreensUseTheTallerRow)
{
    open();
    ASSERT_TRUE(loaded(10));
    EXPECT_EQ(feed->list()->heightForRowAtIndexPath(*feed->mainTablew(), {0, 0}), 212);
    EXPECT_TRUE(dynamic_cast<property::HomeMain2Cell*>(feed->mainTablew()->cellForRowAtIndexPath({0, 0})));
}

}  // namespace
