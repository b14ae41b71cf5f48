// The older building detail screen against the devserver, opened directly.
#include "property/PropertyServerFixture.h"
#include "harness/Ui.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/ShareKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/detail/NewMovingViewController.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/maps/MapService.h"
#include "platform/kits/MapApps.h"
#include "harness/Services.h"
#include "property/older/PropertyDetails6Cell.h"
#include "property/older/PropertyDetailsViewController.h"
#include "ui/HtmlViewController.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <cstdio>
#include <gtest/gtest.h>

using devserver::Fault;
using qorvtest::fault;
using property::OlderRow;
using property::PropertyDetailsViewController;

namespace {

// Runs the older detail screen inside the demo navigation stack, with its record coming from the
// local server. open() pushes the page and returns once its request has ended, well or badly; the
// tests then select rows, tap buttons and look at what was pushed, shown or handed to other apps.
// Faults are set on the server before open(), because the page asks for its record when it opens.
// Most tests pop back to the detail page after each action, since the next one needs it on top.
class OlderDetailScreen : public proptest::DemoStackFixture {
protected:
    // Opens the building's page and waits for its record's answer; past the timeout (the server
    // holds the answer back), the app first gives up on it.
    std::shared_ptr<PropertyDetailsViewController> open(const QString& sid, bool pastTheTimeout = false)
    {
        auto vc = PropertyDetailsViewController::initWithValuesDic(QJsonObject{{"sid", sid}});
        nav->pushViewController(vc, false);
        if (pastTheTimeout) {
            // The held answer has to be given up first, or the wait below would have nothing to
            // end it.
            EXPECT_TRUE(qorvtest::giveUpOnHeld(server, "home/housedetail"));
        }
        // This turns true after a failed request too, so it says that loading is over, not that a
        // record arrived.
        EXPECT_TRUE(qorvtest::waitFor([&] { return vc->lrefresh(); }));
        qorvtest::processEvents();
        return vc;
    }

    // Takes the row counts from the screen but the kinds from its record. Each row is scrolled to
    // on the way, so the table has to build its cell as well.
    std::vector<OlderRow> kinds(PropertyDetailsViewController& vc)
    {
        std::vector<OlderRow> out;
        platform::TableView& t = *vc.mainTable();
        for (int s = 0; s < vc.numberOfSectionsInTableView(t); ++s)
            for (int r = 0; r < vc.numberOfRowsInSection(t, s); ++r) {
                vc.mainTable()->scrollToRow(platform::IndexPath{s, r}, platform::TableViewScrollPosition::None, false);
                out.push_back(kindAt(vc, s, r));
            }
        return out;
    }
    OlderRow kindAt(PropertyDetailsViewController& vc, int s, int r)
    {
        // Indexes without a range check, so s and r must lie within the counts the screen reports
        // for this same record.
        return property::olderDetailSections(vc.record(), true)[size_t(s)][size_t(r)].kind;
    }
    void tapRow(PropertyDetailsViewController& vc, int s, int r)
    {
        // Calls the selection handler directly, so the row does not have to be on screen.
        vc.didSelectRowAtIndexPath(*vc.mainTable(), platform::IndexPath{s, r});
    }
};

}  // namespace

TEST_F(OlderDetailScreen, FullRecordAndItsActionsPassTheLiveScreensIds)
{
    // This building has two ids: it is opened with sid "1", while its record carries hid "1001".
    // The checks below tell which of the two each target screen gets.
    auto vc = open("1");
    ASSERT_EQ(vc->numberOfSectionsInTableView(*vc->mainTable()), 7);
    EXPECT_FALSE(vc->record().hname.isEmpty());
    EXPECT_EQ(vc->title(), vc->record().hname);
    EXPECT_EQ(kinds(*vc),
              (std::vector<OlderRow>{OlderRow::Banner, OlderRow::Commission, OlderRow::RecommendedClients,
                                     OlderRow::Facts, OlderRow::Telephone, OlderRow::Rules, OlderRow::NewsHeader,
                                     OlderRow::NewsItem, OlderRow::MoreNews, OlderRow::CategoryButtons,
                                     OlderRow::HouseTypeStrip, OlderRow::Map, OlderRow::Route}));
    for (const QString& text : qorvtest::visibleTexts()) {
        EXPECT_FALSE(text.contains("null")) << text.toStdString();
        // A doubled unit would appear if a row added 元 to a value that already ends with it.
        EXPECT_FALSE(text.contains("元元")) << text.toStdString();
    }

    std::vector<property::RecommendedClientsArgs> lists;
    std::vector<property::RecommendClientsArgs> recommended;
    std::vector<property::CarBookingArgs> cars;
    property::ClientScreenHooks hooks;
    // Each hook notes its arguments and returns an empty controller for the page to push. The
    // hooks hold the vectors by reference, so they are only usable while this test runs.
    hooks.recommendedClients = [&](const property::RecommendedClientsArgs& a) {
        lists.push_back(a);
        return std::make_shared<platform::ViewController>();
    };
    hooks.recommendClients = [&](const property::RecommendClientsArgs& a) {
        recommended.push_back(a);
        return std::make_shared<platform::ViewController>();
    };
    hooks.carBooking = [&](const property::CarBookingArgs& a) {
        cars.push_back(a);
        return std::make_shared<platform::ViewController>();
    };
    property::ClientScreenHooks::install(hooks);

    tapRow(*vc, 1, 1);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].hid, "1001");
    // Despite its name, cityName carries the building's name.
    EXPECT_EQ(lists[0].cityName.toString(), vc->record().hname);
    // Three: the screen the stack began with, the detail page and the list.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // Back to the detail page, whose button is tapped next.
    nav->popViewController(false);
    ASSERT_TRUE(qorvtest::tap(vc->recommendButton()));
    ASSERT_EQ(recommended.size(), 1u);
    EXPECT_EQ(recommended[0].propertyName, vc->record().hname);
    EXPECT_EQ(recommended[0].hid, "1001");
    EXPECT_EQ(recommended[0].sid, "1");
    nav->popViewController(false);
    ASSERT_TRUE(qorvtest::tap(vc->carButton()));
    ASSERT_EQ(cars.size(), 1u);
    // The booking is marked with isnews even though it starts from a building.
    EXPECT_TRUE(cars[0].isnews);
    EXPECT_EQ(cars[0].sid, "1");
    EXPECT_EQ(cars[0].hname, vc->record().hname);
    EXPECT_EQ(cars[0].hid.toString(), "1001");
    nav->popViewController(false);
    tapRow(*vc, 4, 2);
    auto newsList = std::dynamic_pointer_cast<property::NewMovingViewController>(nav->topViewController());
    ASSERT_TRUE(newsList);
    // The news list is asked for by the building's hid, not by the id of a news item.
    EXPECT_EQ(newsList->lnid(), "1001");
    nav->popViewController(false);
    // Waits until the progress indicator is gone, so it does not linger over the steps that
    // follow.
    EXPECT_TRUE(qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }));

    // The news page, then a house type's page.
    tapRow(*vc, 4, 1);
    auto news = std::dynamic_pointer_cast<property::ShopHtmlViewController>(nav->topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->lTitleString(), vc->record().ntitle);
    EXPECT_EQ(news->lhtmlString(), base() + "/app/html/news.html?id=" + vc->record().nid + "&style=1");
    nav->popViewController(false);

    const auto types = vc->record().houseTypes(0);
    ASSERT_FALSE(types.empty());
    // The same delegate call the strip makes when a house type is tapped.
    vc->apartmentSelectHouseApartAid(types[0].tid);
    auto page = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "户型详情");
    EXPECT_EQ(page->urlString(), base() + "/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=" + types[0].tid + "&style=1");
    nav->popViewController(false);

    // Back stops the banner's timer.
    int timerOuts = 0;
    auto owner = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(owner, "timerOut", [&](const auto&) { ++timerOuts; });
    vc->leftBarBtnAction(nullptr);
    // The count is read straight after the call, so the notification has to be sent while the back
    // action runs, and just once.
    EXPECT_EQ(timerOuts, 1);
}

TEST_F(OlderDetailScreen, CategoryChoiceShowsItsHouseTypesAndIsClamped)
{
    // Building 3 has two categories.
    auto vc = open("3");
    ASSERT_EQ(vc->record().categories.size(), 2);
    // Category buttons are tagged from 666 on, and the screen keeps the tag, not the index: 666 is
    // the first category, 667 the second.
    EXPECT_EQ(vc->housetypeIndex(), 666);
    // A finger on the second category's button: the bar it lies in is built anew for the choice,
    // after the button's own click has returned.
    vc->mainTable()->scrollToRow(platform::IndexPath{5, 0}, platform::TableViewScrollPosition::Top, false);
    qorvtest::processEvents();
    platform::TableViewCell* bar = vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{5, 0});
    ASSERT_TRUE(bar);
    platform::Button* second = qorvtest::findButtonWithTag(667, bar);
    ASSERT_TRUE(second);
    ASSERT_TRUE(qorvtest::tap(second));
    // The rebuild comes after the click has returned, so the test must let it run before looking
    // at the bar.
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(vc->housetypeIndex(), 667);
    // Fetched again because the earlier pointers may belong to the bar that was replaced.
    bar = vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{5, 0});
    ASSERT_TRUE(bar);
    ASSERT_TRUE(qorvtest::findButtonWithTag(667, bar));
    EXPECT_TRUE(qorvtest::findButtonWithTag(667, bar)->isSelected());
    EXPECT_FALSE(qorvtest::findButtonWithTag(666, bar)->isSelected());
    // Tapped again, and the first one: each tap lands on a live button.
    ASSERT_TRUE(qorvtest::tap(qorvtest::findButtonWithTag(667, bar)));
    // Choosing the current category again must change nothing and must not leave the bar without
    // its button.
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(vc->housetypeIndex(), 667);
    vc->mainTable()->scrollToRow(platform::IndexPath{5, 1}, platform::TableViewScrollPosition::Top, false);
    qorvtest::processEvents();
    auto* strip = dynamic_cast<property::PropertyDetails6Cell*>(vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{5, 1}));
    ASSERT_TRUE(strip);
    // The strip has to follow the choice: 667 − 666 = 1, so it shows the types of category 1.
    ASSERT_EQ(strip->housetypeData().size(), vc->record().houseTypes(1).size());
    ASSERT_FALSE(strip->housetypeData().empty());
    EXPECT_EQ(strip->housetypeData().front().tid, vc->record().houseTypes(1).front().tid);
    // 690 would be index 24; with two categories it is held to index 1, which is tag 667 again.
    vc->housetypeSelect(690);
    EXPECT_EQ(vc->housetypeIndex(), 667);
}

TEST_F(OlderDetailScreen, FaultsShowTheirAlertAndNoSections)
{
    struct Case {
        const char* name;
        Fault fault;
        const char* message;
    } cases[] = {
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), "网络错误,请稍后重试"},
        {"dropped", fault([](Fault& f) { f.drop = true; }), "网络错误,请稍后重试"},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), ""},
        {"JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), ""},
        {"refused", fault([](Fault& f) { f.errcode = 1004; }), devserver::kRefusalMessage},
        {"past the timeout", fault([](Fault& f) { f.held = true; }), "网络错误,请稍后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("home/housedetail", c.fault);
        // The server's count runs on over the cases, so each one compares with its own starting
        // value.
        const int before = server.requestCount("home/housedetail");
        auto vc = open("1", c.fault.held);
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(qorvtest::waitUntilIdle());
        EXPECT_EQ(server.requestCount("home/housedetail"), before + 1);
        EXPECT_EQ(vc->numberOfSectionsInTableView(*vc->mainTable()), 0);
        ASSERT_TRUE(platform::AlertView::topAlert());
        EXPECT_EQ(qorvtest::present(platform::AlertView::topAlert(), "alert").title(), "提示");
        if (c.message) {
            EXPECT_EQ(qorvtest::present(platform::AlertView::topAlert(), "alert").message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(platform::ProgressHUD::kind(), platform::ProgressHUD::Kind::Hidden);
        // Nothing to recommend to or book before a record arrived.
        bool opened = false;
        property::ClientScreenHooks hooks;
        hooks.recommendClients = [&](const property::RecommendClientsArgs&) {
            opened = true;
            return std::make_shared<platform::ViewController>();
        };
        hooks.carBooking = [&](const property::CarBookingArgs&) {
            opened = true;
            return std::make_shared<platform::ViewController>();
        };
        property::ClientScreenHooks::install(hooks);
        // Closed first, so that the alert does not take the taps meant for the buttons.
        platform::AlertView::dismissAll();
        // The tap itself succeeds, as the button is there and enabled; the action behind it must
        // open nothing.
        EXPECT_TRUE(qorvtest::tap(vc->recommendButton()));
        EXPECT_TRUE(qorvtest::tap(vc->carButton()));
        EXPECT_FALSE(opened);
        // Leaves the stack as it was for the next case.
        nav->popViewController(false);
    }

    // "data" null: every row in its empty form.
    server.setFault("home/housedetail", fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    auto vc = open("1");
    ASSERT_EQ(vc->numberOfSectionsInTableView(*vc->mainTable()), 7);
    EXPECT_EQ(vc->title(), "");
    EXPECT_EQ(vc->record().commissionLine, "推荐成交可得佣金0元,带看0元");
    // One row each for news and location: the notice that there is none.
    EXPECT_EQ(vc->numberOfRowsInSection(*vc->mainTable(), 4), 1);
    EXPECT_EQ(vc->numberOfRowsInSection(*vc->mainTable(), 6), 1);
    // Without a house id the recommended clients are refused with the indicator's error.
    tapRow(*vc, 1, 1);
    EXPECT_EQ(qorvtest::hudStatus(), "数据有误,请稍后重试!");

    // No building id: the recommend button says so.
    server.clearFaults();
    auto none = open("");
    // Called directly; with an empty sid it must stop with a message before opening anything.
    none->nowRecommendAction();
    EXPECT_EQ(qorvtest::hudStatus(), "数据有误,请刷新后重试!");
}

TEST_F(OlderDetailScreen, RouteSheetHandsTheBuildingToEachMapAppInItsOwnCoordinates)
{
    // Building 1 placed where the published conversion's figures are known.
    QJsonObject answer = qorvtest::readBack(server, "home/housedetail", {{"sid", "1"}});
    QJsonObject data = answer.value("data").toObject();
    data.insert("coordinate", QJsonObject{{"latitude", "30.66"}, {"longitude", "104.07"}});
    answer.insert("data", data);
    server.setFault("home/housedetail", fault([&](Fault& f) {
        f.rawBody = QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }));
    // Both apps are marked as installed before the sheet opens, as the test expects the sheet to
    // list them.
    app().urlOpener().setAppInstalled("baidumap", true);
    app().urlOpener().setAppInstalled("iosamap", true);
    auto vc = open("1");
    ASSERT_TRUE(vc->record().hasLocation());
    // Opens a new sheet for each choice, since a choice closes it. A failed ASSERT in here only
    // leaves the lambda; the test itself runs on.
    auto choose = [&](const char* title) {
        tapRow(*vc, 6, 1);
        auto sheet = platform::ActionSheet::topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "请选择导航地图");
        EXPECT_EQ(sheet->buttonTitles(), (QStringList{"百度地图", "高德地图", "系统自带地图", "取消"}));
        ASSERT_TRUE(qorvtest::tapButton(QString::fromUtf8(title)));
        qorvtest::processEvents();
    };

    // Emptied before each choice, so that the single request found afterwards belongs to it.
    app().urlOpener().clear();
    choose("百度地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    // Baidu gets the stored figures unchanged. The value is fully decoded because the comma may be
    // escaped in the link.
    EXPECT_EQ(QUrlQuery(app().urlOpener().requests().front()).queryItemValue("location", QUrl::FullyDecoded),
              "30.660000,104.070000");

    app().urlOpener().clear();
    choose("高德地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    const QUrlQuery amap(app().urlOpener().requests().front());
    // AMap counts in another coordinate system, so the point is converted: 30.66 becomes 30.653894
    // and 104.07 becomes 104.063524, a shift of about 0.006 degrees each.
    EXPECT_EQ(amap.queryItemValue("lat"), "30.653894");
    EXPECT_EQ(amap.queryItemValue("lon"), "104.063524");

    // This list is not emptied here, so the test looks for one entry more than before.
    const int before = platform::SystemMaps::requests().size();
    choose("系统自带地图");
    ASSERT_EQ(platform::SystemMaps::requests().size(), before + 1);
    const auto& route = platform::SystemMaps::requests().last();
    // A start and a destination; the building is the second item.
    ASSERT_EQ(route.items.size(), 2);
    char lat[32], lon[32];
    // Printed with six decimals so the figures can be compared as text with those AMap got.
    std::snprintf(lat, sizeof lat, "%.6f", route.items[1].coordinate.latitude);
    std::snprintf(lon, sizeof lon, "%.6f", route.items[1].coordinate.longitude);
    EXPECT_STREQ(lat, "30.653894");
    EXPECT_STREQ(lon, "104.063524");
}

TEST_F(OlderDetailScreen, ShareAndCallActLikeTheLiveScreen)
{
    // This stored code ends up as userID in the shared link; it is removed again below so that
    // later tests do not see it.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("A1"), "markCode");
    auto vc = open("1");
    // Answers for whichever target is chosen, always with a failure, and has to be in place before
    // one is chosen.
    platform::ShareKit::setResponder([](platform::ShareTarget, const platform::ShareContent&) {
        return platform::ShareKit::Outcome{platform::ShareState::Fail, {7, "boom"}};
    });
    vc->rightBarBtnAction(nullptr);
    auto sheet = platform::ShareKit::lastSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->targets.size(), 6);
    EXPECT_EQ(sheet->content.title, "维墨网--" + vc->record().hname);
    // The link names the building by sid, not by the hid used for the client and news lists.
    EXPECT_EQ(sheet->content.url.toString(), base() + "/qorvagent/html/HouseDetail.html?sid=1&userID=A1");
    EXPECT_EQ(sheet->content.text, vc->record().address);
    EXPECT_FALSE(sheet->content.description.contains("测试"));
    ASSERT_TRUE(platform::ShareKit::chooseTarget(platform::ShareTarget::WeChatSession));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(qorvtest::hudKind(), "error");
    // The user sees a fixed sentence; the code 7 and the text "boom" from the share result do not
    // reach the indicator.
    EXPECT_EQ(qorvtest::hudStatus(), "分享失败,请稍后重试!");
    support::ValidateHelper::clearUserDefaultWithKey("markCode");

    // The telephone row shows the number first and dials only its dial characters.
    app().urlOpener().clear();
    tapRow(*vc, 2, 1);
    ASSERT_TRUE(qorvtest::alertShown());
    // Accepts the number as title or as message, so the check does not depend on how the alert is
    // laid out.
    EXPECT_TRUE(qorvtest::alertTitle() == vc->record().telephone || qorvtest::alertMessage() == vc->record().telephone);
    ASSERT_TRUE(qorvtest::tapAlertButton("呼叫"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    // Equal to the plain number only as long as the demo record's telephone holds nothing but dial
    // characters.
    EXPECT_EQ(app().urlOpener().requests().front().toString(), "tel:" + vc->record().telephone);
}
