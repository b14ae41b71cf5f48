// The older building detail screen against the devserver, opened directly.
#include "property/PropertyServerFixture.h"
#include "harness/Ui.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/ShareKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/older/PropertyDetails6Cell.h"
#include "property/older/PropertyDetailsViewController.h"
#include "ui/HtmlViewController.h"

#include <gtest/gtest.h>

using devserver::Fault;
using qorvtest::fault;
using property::OlderRow;
using property::PropertyDetailsViewController;

namespace {

class OlderDetailScreen : public proptest::DemoStackFixture {
protected:
    std::shared_ptr<PropertyDetailsViewController> open(const QString& sid)
    {
        auto vc = PropertyDetailsViewController::initWithValuesDic(QJsonObject{{"sid", sid}});
        nav->pushViewController(vc, false);
        EXPECT_TRUE(qorvtest::waitFor([&] { return vc->lrefresh(); }));
        qorvtest::processEvents();
        return vc;
    }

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
        return property::olderDetailSections(vc.record(), true)[size_t(s)][size_t(r)].kind;
    }
    void tapRow(PropertyDetailsViewController& vc, int s, int r)
    {
        vc.didSelectRowAtIndexPath(*vc.mainTable(), platform::IndexPath{s, r});
    }
};

}  // namespace

TEST_F(OlderDetailScreen, FullRecordAndItsActionsPassTheLiveScreensIds)
{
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
        EXPECT_FALSE(text.contains("元元")) << text.toStdString();
    }

    QString clientsHid;
    QJsonValue clientsName;
    QStringList recommended;
    std::optional<property::OlderCarBooking> car;
    QJsonValue newsHid;
    vc->openers.recommendedClients = [&](const QString& hid, const QJsonValue& name) { clientsHid = hid, clientsName = name; };
    vc->openers.recommendClients = [&](const QString& name, const QString& hid, const QString& sid) {
        recommended = {name, hid, sid};
    };
    vc->openers.carBooking = [&](const property::OlderCarBooking& b) { car = b; };
    vc->openers.newsList = [&](const QJsonValue& hid) { newsHid = hid; };

    tapRow(*vc, 1, 1);
    EXPECT_EQ(clientsHid, "1001");
    EXPECT_EQ(clientsName.toString(), vc->record().hname);
    qorvtest::tap(vc->recommendButton());
    EXPECT_EQ(recommended, (QStringList{vc->record().hname, "1001", "1"}));
    qorvtest::tap(vc->carButton());
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->isnews);
    EXPECT_EQ(car->lsid, "1");
    EXPECT_EQ(car->lhname, vc->record().hname);
    EXPECT_EQ(car->hid.toString(), "1001");
    tapRow(*vc, 4, 2);
    EXPECT_EQ(newsHid.toString(), "1001");

    // The news page, then a house type's page.
    tapRow(*vc, 4, 1);
    auto news = std::dynamic_pointer_cast<property::ShopHtmlViewController>(nav->topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->lTitleString(), vc->record().ntitle);
    EXPECT_EQ(news->lhtmlString(), base() + "/app/html/news.html?id=" + vc->record().nid + "&style=1");
    nav->popViewController(false);

    const auto types = vc->record().houseTypes(0);
    ASSERT_FALSE(types.empty());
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
    EXPECT_EQ(timerOuts, 1);
}

TEST_F(OlderDetailScreen, CategoryChoiceShowsItsHouseTypesAndIsClamped)
{
    // Building 3 has two categories.
    auto vc = open("3");
    ASSERT_EQ(vc->record().categories.size(), 2);
    EXPECT_EQ(vc->housetypeIndex(), 666);
    vc->housetypeSelect(667);
    EXPECT_EQ(vc->housetypeIndex(), 667);
    vc->mainTable()->scrollToRow(platform::IndexPath{5, 1}, platform::TableViewScrollPosition::Top, false);
    qorvtest::processEvents();
    auto* strip = dynamic_cast<property::PropertyDetails6Cell*>(vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{5, 1}));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->housetypeData().size(), vc->record().houseTypes(1).size());
    EXPECT_EQ(strip->housetypeData().front().tid, vc->record().houseTypes(1).front().tid);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("home/housedetail", c.fault);
        auto vc = open("1");
        EXPECT_EQ(vc->numberOfSectionsInTableView(*vc->mainTable()), 0);
        ASSERT_TRUE(platform::AlertView::topAlert());
        EXPECT_EQ(platform::AlertView::topAlert()->title(), "提示");
        if (c.message) EXPECT_EQ(platform::AlertView::topAlert()->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(platform::ProgressHUD::kind(), platform::ProgressHUD::Kind::Hidden);
        // Nothing to recommend to or book before a record arrived.
        bool opened = false;
        vc->openers.recommendClients = [&](const QString&, const QString&, const QString&) { opened = true; };
        vc->nowRecommendAction();
        EXPECT_FALSE(opened);
        platform::AlertView::dismissAll();
        nav->popViewController(false);
    }

    // "data" null: every row in its empty form.
    server.setFault("home/housedetail", fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    auto vc = open("1");
    ASSERT_EQ(vc->numberOfSectionsInTableView(*vc->mainTable()), 7);
    EXPECT_EQ(vc->title(), "");
    EXPECT_EQ(vc->record().commissionLine, "推荐成交可得佣金0元,带看0元");
    EXPECT_EQ(vc->numberOfRowsInSection(*vc->mainTable(), 4), 1);
    EXPECT_EQ(vc->numberOfRowsInSection(*vc->mainTable(), 6), 1);
    // Without a house id the recommended clients are refused with the indicator's error.
    tapRow(*vc, 1, 1);
    EXPECT_EQ(qorvtest::hudStatus(), "数据有误,请稍后重试!");

    // No building id: the recommend button says so.
    server.clearFaults();
    auto none = open("");
    none->nowRecommendAction();
    EXPECT_EQ(qorvtest::hudStatus(), "数据有误,请刷新后重试!");
}

TEST_F(OlderDetailScreen, RouteSheetHandsTheBuildingToAMapApp)
{
    auto vc = open("1");
    ASSERT_TRUE(vc->record().hasLocation());
    tapRow(*vc, 6, 1);
    auto sheet = platform::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "请选择导航地图");
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"百度地图", "高德地图", "系统自带地图", "取消"}));
    app().urlOpener().clear();
    sheet->tapButton("高德地图");
    qorvtest::processEvents();
    // Either AMap gets the building's converted position or the broker is told it is missing.
    const bool handed = !app().urlOpener().requests().isEmpty();
    EXPECT_TRUE(handed || platform::AlertView::topAlert());
    if (handed) {
        const QString url = app().urlOpener().requests().last().toString();
        EXPECT_TRUE(url.startsWith("iosamap://navi")) << url.toStdString();
        EXPECT_FALSE(url.contains(vc->record().latitude)) << "not converted: " << url.toStdString();
    }
}

TEST_F(OlderDetailScreen, ShareAndCallActLikeTheLiveScreen)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("A1"), "markCode");
    auto vc = open("1");
    platform::ShareKit::setResponder([](platform::ShareTarget, const platform::ShareContent&) {
        return platform::ShareKit::Outcome{platform::ShareState::Fail, {7, "boom"}};
    });
    vc->rightBarBtnAction(nullptr);
    auto sheet = platform::ShareKit::lastSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->targets.size(), 6);
    EXPECT_EQ(sheet->content.title, "维墨网--" + vc->record().hname);
    EXPECT_EQ(sheet->content.url.toString(), base() + "/qorvagent/html/HouseDetail.html?sid=1&userID=A1");
    EXPECT_EQ(sheet->content.text, vc->record().address);
    EXPECT_FALSE(sheet->content.description.contains("测试"));
    ASSERT_TRUE(platform::ShareKit::chooseTarget(platform::ShareTarget::WeChatSession));
    qorvtest::processEvents();
    EXPECT_EQ(qorvtest::hudKind(), "error");
    EXPECT_EQ(qorvtest::hudStatus(), "分享失败,请稍后重试!");
    support::ValidateHelper::clearUserDefaultWithKey("markCode");

    // The telephone row shows the number first and dials only its dial characters.
    app().urlOpener().clear();
    tapRow(*vc, 2, 1);
    auto alert = platform::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), vc->record().telephone);
    alert->tapButton("呼叫");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().front().toString(), "tel:" + vc->record().telephone);
}
