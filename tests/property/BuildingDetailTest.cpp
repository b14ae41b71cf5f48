// The building detail screen against the devserver: a full record's seven sections, records
// without news, house types or coordinates, failed loads and the retry, the taps of the rows, the
// share and the map-app sheet, and buttons that wait for a good answer.
#include "PropertyServerFixture.h"
#include "harness/DecimalComma.h"
#include "harness/Services.h"
#include "platform/core/CallLog.h"
#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "platform/kits/MapView.h"
#include "platform/kits/ShareKit.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/detail/DetailViewController.h"
#include "property/detail/NewMovingViewController.h"
#include "property/detail/PointCell.h"
#include "property/detail/RuleTexts.h"
#include "property/detail/TtPicTableViewCell.h"
#include "platform/views/FocusMark.h"
#include "support/Dial.h"
#include "property/RecordValues.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/maps/LocationManager.h"
#include "property/maps/MapService.h"
#include "platform/kits/MapApps.h"
#include "platform/kits/LocationService.h"
#include "platform/lists/ScrollView.h"
#include "ui/CustomTabBarController.h"
#include "ui/HtmlViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>
#include <cstdio>

using namespace qorvtest;
using property::BuldingDetailViewController;
using property::DetailRow;

namespace {

class BuildingDetailTest : public proptest::PropertyServerFixture {
protected:
    std::shared_ptr<BuldingDetailViewController> open(const QString& sid, bool wait = true)
    {
        show(std::make_shared<platform::ViewController>());
        property::ClientScreenHooks hooks;
        hooks.recommendClients = [this](const property::RecommendClientsArgs& a) {
            recommended << a.propertyName + "/" + a.hid + "/" + a.sid;
            return std::make_shared<platform::ViewController>();
        };
        hooks.carBooking = [this](const property::CarBookingArgs& a) {
            booked << a.sid + "/" + a.hname + "/" + property::textOf(a.cid) + "/" +
                          property::textOf(a.hid);
            return std::make_shared<platform::ViewController>();
        };
        property::ClientScreenHooks::install(hooks);
        auto detail = std::make_shared<BuldingDetailViewController>(sid);
        nav->pushViewController(detail, false);
        processEvents();
        if (wait) {
            EXPECT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
        }
        processEvents();
        return detail;
    }
    std::vector<DetailRow> kinds(const BuldingDetailViewController& d, int section)
    {
        std::vector<DetailRow> out;
        for (int r = 0; r < d.layout().rowCount(section); ++r) out.push_back(d.layout().row(section, r)->kind);
        return out;
    }
    // A row tapped where a finger would tap it, once it is scrolled into view.
    bool tapRow(BuldingDetailViewController& d, int section, int row)
    {
        platform::TableView* table = d.mainTableView();
        table->scrollToRow(platform::IndexPath{section, row}, platform::TableViewScrollPosition::Top, false);
        processEvents();
        platform::TableViewCell* cell = table->cellForRowAtIndexPath({section, row});
        return cell && tap(cell);
    }
    // The rules row, scrolled to the top of the page.
    property::PointCell* rulesCell(BuldingDetailViewController& d)
    {
        d.mainTableView()->scrollToRow(platform::IndexPath{3, 0}, platform::TableViewScrollPosition::Top, false);
        processEvents();
        return dynamic_cast<property::PointCell*>(d.mainTableView()->cellForRowAtIndexPath({3, 0}));
    }
    // Building 1 as the server has it, with some of its record's values replaced, served for
    // every "home/housedetail" from now on.
    void serveBuildingOneWith(const QJsonObject& changes)
    {
        QJsonObject answer = readBack(server, "home/housedetail", {{"sid", "1"}});
        QJsonObject data = answer.value("data").toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it) data.insert(it.key(), it.value());
        answer.insert("data", data);
        devserver::Fault f;
        f.rawBody = QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
        server.setFault("home/housedetail", f);
    }
    // The route row's sheet, and one of its map apps tapped.
    void chooseMapApp(BuldingDetailViewController& d, const char* app)
    {
        ASSERT_TRUE(tapRow(d, 6, 1));
        auto sheet = platform::ActionSheet::topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "请选择导航地图");
        ASSERT_TRUE(tapButton(QString::fromUtf8(app)));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(platform::ActionSheet::topSheet());
    }
    static QString six(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", v);
        return QString::fromLatin1(buf);
    }
    QStringList recommended;
    QStringList booked;
};

// The lines a house type's caption takes when a line breaks only between its words: the type's
// code, its rooms (with the comma after them) and its area ("A户型 ", "1室1厅1卫,", "67平米").
QStringList captionLines(const platform::Label& label)
{
    static const QRegularExpression word(QStringLiteral("[^ ,]+[ ,]?"));
    const QFontMetricsF fm(label.font());
    QStringList lines;
    for (auto it = word.globalMatch(label.text()); it.hasNext();) {
        const QString w = it.next().captured();
        if (!lines.isEmpty() && fm.horizontalAdvance((lines.last() + w).trimmed()) <= label.width()) lines.last() += w;
        else lines << w;
    }
    return lines;
}

// The pictures are one stop of the keys: Tab from nowhere comes to the page shown, whose ring goes
// round the picture row, and on to a stop with a ring of its own, never the same ring twice in a
// row; Shift+Tab comes back the same way.
TEST_F(BuildingDetailTest, ThePicturesAreOneStopOfTheKeys)
{
    auto d = open("1");
    ASSERT_TRUE(d->record());
    QWidget* window = app().window();
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    const auto ringNow = [&]() -> QRect {
        QWidget* ring = platform::shownFocusRing();
        return ring ? QRect(ring->mapTo(window, QPoint(0, 0)), ring->size()) : QRect();
    };
    auto* pictures = dynamic_cast<property::TtPicTableViewCell*>(d->mainTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(pictures);
    std::vector<QRect> rings;
    std::vector<QWidget*> stops;
    bool onPictures = false;
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
        rings.push_back(ringNow());
        onPictures = onPictures || (stops.back() && pictures->isAncestorOf(stops.back()));
        if (i > 0 && !rings.back().isEmpty()) {
            EXPECT_NE(rings.back(), rings[size_t(i) - 1]) << "Tab " << i + 1 << " shows the same ring as the one before";
        }
    }
    EXPECT_TRUE(onPictures) << "the page shown is a stop";
    // Back: the same stops the other way.
    for (size_t i = stops.size() - 1; i > 0; --i) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), stops[i - 1]) << "Shift+Tab " << stops.size() - i;
    }
}

}  // namespace

TEST_F(BuildingDetailTest, HouseTypeCaptionsShowWholeOnTwoCentredLines)
{
    auto d = open("1");
    ASSERT_TRUE(d->record());
    d->mainTableView()->scrollToRow(platform::IndexPath{5, 1}, platform::TableViewScrollPosition::Top, false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(d->houseTypeStrip());
    const auto captions = d->houseTypeStrip()->findChildren<platform::Label*>();
    ASSERT_EQ(captions.size(), qsizetype(d->record()->housecategory[0].housetypes.size()));
    int twoLines = 0;
    for (platform::Label* caption : captions) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_TRUE(caption->text().endsWith("平米"));
        EXPECT_EQ(caption->geometry(), QRect(5, 100, 150, 50));
        EXPECT_EQ(caption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Whole on at most its two lines, each word on one: the label needs no more room than
        // those lines take.
        const QStringList lines = captionLines(*caption);
        const QFontMetricsF fm(caption->font());
        EXPECT_LE(lines.size(), 2);
        for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line.trimmed()), caption->width());
        EXPECT_LE(lines.size() * fm.lineSpacing(), caption->height() + fm.descent());
        EXPECT_LE(caption->sizeThatFits(QSizeF(caption->width(), 0)).height(), lines.size() * fm.lineSpacing() + 1);
        if (lines.size() == 2) ++twoLines;
    }
    // "A户型 1室1厅1卫,67平米" is wider than the picture: its area takes the second line.
    EXPECT_GT(twoLines, 0);
}

TEST_F(BuildingDetailTest, LatestNewsRowOpensTheArticlesPage)
{
    auto d = open("1");
    ASSERT_TRUE(d->record() && d->record()->stnew);
    ASSERT_TRUE(tapRow(*d, 4, 1));
    processEvents();
    auto page = std::dynamic_pointer_cast<property::ShopHtmlViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->lTitleString(), d->record()->stnew->ntitle);
    EXPECT_EQ(page->lhtmlString(), base() + "/app/html/news.html?id=" + d->record()->stnew->nid + "&style=1");
    nav->popViewController(false);
    processEvents();

    // A latest news item without an id opens nothing and says so.
    serveBuildingOneWith({{"stnew", QJsonObject{{"ntitle", "开盘"}, {"ncontent", "x"}, {"nimg", ""}, {"nid", ""}}}});
    auto noId = open("1");
    ASSERT_TRUE(noId->record() && noId->record()->stnew);
    ASSERT_TRUE(tapRow(*noId, 4, 1));
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "动态详情获取失败,请刷新后重试!");
    EXPECT_EQ(nav->topViewController(), noId);
}

TEST_F(BuildingDetailTest, EachMapAppOfTheRouteSheetGetsTheBuildingInItsOwnCoordinates)
{
    // The coordinate texts are read as 32-bit floats, as the screen carries them.
    serveBuildingOneWith({{"coordinate", QJsonObject{{"latitude", "30.66"}, {"longitude", "104.07"}}}});
    const platform::Coordinate device{30.60, 104.00};
    platform::LocationSource::setFixedPosition(device);
    app().urlOpener().setAppInstalled("baidumap", true);
    app().urlOpener().setAppInstalled("iosamap", true);
    auto d = open("1");
    ASSERT_TRUE(d->record() && d->record()->hasLocation());
    ASSERT_TRUE(waitFor([] { return platform::LocationSource::lastFix().has_value(); }));
    processEvents();
    auto choose = [&](const char* app) { chooseMapApp(*d, app); };

    // The map provider's own app: the coordinate as the server gave it, no title.
    app().urlOpener().clear();
    choose("百度地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    const QUrlQuery baidu(app().urlOpener().requests().front());
    EXPECT_EQ(baidu.queryItemValue("location", QUrl::FullyDecoded), "30.660000,104.070000");
    EXPECT_EQ(baidu.queryItemValue("name", QUrl::FullyDecoded), "");

    // AMap: converted.
    app().urlOpener().clear();
    choose("高德地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    const QUrlQuery amap(app().urlOpener().requests().front());
    EXPECT_EQ(amap.queryItemValue("lat"), "30.653894");
    EXPECT_EQ(amap.queryItemValue("lon"), "104.063524");

    // The system map app: from the device's fix to the building, both converted.
    const int before = platform::SystemMaps::requests().size();
    choose("系统自带地图");
    ASSERT_EQ(platform::SystemMaps::requests().size(), before + 1);
    const auto& route = platform::SystemMaps::requests().last();
    ASSERT_EQ(route.items.size(), 2);
    const platform::Coordinate start =
        property::bd09ToGcj02(platform::Coordinate{double(float(device.latitude)), double(float(device.longitude))});
    EXPECT_FALSE(route.items[0].isCurrentLocation);
    EXPECT_EQ(six(route.items[0].coordinate.latitude), six(start.latitude));
    EXPECT_EQ(six(route.items[0].coordinate.longitude), six(start.longitude));
    EXPECT_EQ(six(route.items[1].coordinate.latitude), "30.653894");
    EXPECT_EQ(six(route.items[1].coordinate.longitude), "104.063524");

    // Cancel hands nothing to anyone.
    app().urlOpener().clear();
    choose("取消");
    EXPECT_TRUE(app().urlOpener().requests().isEmpty());
    EXPECT_EQ(platform::SystemMaps::requests().size(), before + 1);
}

// On a desktop whose numbers take a decimal comma (German, French, Russian...) the map apps' links
// and the place search's look-up of the device's position still write their coordinates with a
// point.
TEST_F(BuildingDetailTest, OnADecimalCommaDesktopTheMapLinksAndThePlaceSearchWriteCoordinatesWithAPoint)
{
    DecimalComma locale;
    if (!locale.available()) GTEST_SKIP() << locale.why();
    serveBuildingOneWith({{"coordinate", QJsonObject{{"latitude", "30.66"}, {"longitude", "104.07"}}}});
    platform::LocationSource::setFixedPosition(platform::Coordinate{30.60, 104.00});
    app().urlOpener().setAppInstalled("baidumap", true);
    app().urlOpener().setAppInstalled("iosamap", true);
    auto d = open("1");
    ASSERT_TRUE(d->record() && d->record()->hasLocation());
    const QString lookUp = "GeoCodeSearch.reverseGeoCode 30.600000,104.000000";
    ASSERT_TRUE(waitFor([] { return !platform::CallLog::calls().filter("GeoCodeSearch.reverseGeoCode").isEmpty(); }));
    EXPECT_TRUE(platform::CallLog::calls().contains(lookUp)) << platform::CallLog::calls().join(" | ").toStdString();

    app().urlOpener().clear();
    chooseMapApp(*d, "百度地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(QUrlQuery(app().urlOpener().requests().front()).queryItemValue("location", QUrl::FullyDecoded),
              "30.660000,104.070000");

    app().urlOpener().clear();
    chooseMapApp(*d, "高德地图");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    const QUrlQuery amap(app().urlOpener().requests().front());
    EXPECT_EQ(amap.queryItemValue("lat"), "30.653894");
    EXPECT_EQ(amap.queryItemValue("lon"), "104.063524");
}

// Locating ends once the device's position has been looked up, whether the look-up found its city
// or found nothing (a position outside the map's place data, as every real one outside the demo
// city is).
TEST_F(BuildingDetailTest, LocatingEndsOnceThePositionWasLookedUpWithOrWithoutACity)
{
    const struct {
        const char* name;
        platform::Coordinate fix;
    } cases[] = {{"in the demo city", {30.663420, 104.072227}}, {"outside the place data", {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LocationSource::setFixedPosition(c.fix);
        auto d = open("1");
        auto& manager = property::LocationManager::shareLocationManger();
        ASSERT_TRUE(waitFor([&] { return manager.codeSearch().lastReverseRequest() == c.fix; }));
        // The look-up answers on a later turn.
        EXPECT_TRUE(waitFor([&] { return !manager.locationService().isRunning(); }));
        EXPECT_EQ(nav->topViewController(), d);
        nav->popViewController(false);
        processEvents();
    }
}

TEST_F(BuildingDetailTest, TheTelephoneIsShownWholeAndDialledUpToItsExtension)
{
    serveBuildingOneWith({{"telephone", "028-80021074转8012"}});
    auto d = open("1");
    ASSERT_TRUE(tapRow(*d, 2, 1));
    ASSERT_TRUE(alertShown());
    EXPECT_TRUE(alertTitle().contains("028-80021074转8012") || alertMessage().contains("028-80021074转8012"));
    app().urlOpener().clear();
    ASSERT_TRUE(tapAlertButton("呼叫"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().front().toString(), "tel:028-80021074");

    // A telephone with nothing to dial opens no alert.
    serveBuildingOneWith({{"telephone", "暂无"}});
    auto none = open("1");
    ASSERT_TRUE(tapRow(*none, 2, 1));
    EXPECT_FALSE(alertShown());
}

TEST_F(BuildingDetailTest, AnAnswerAfterTheBrokerLeftChangesNothingAndCrashesNothing)
{
    // Held back until the broker has left.
    server.setFault("home/housedetail", qorvtest::fault([](devserver::Fault& f) { f.held = true; }));
    auto d = open("1", false);
    std::weak_ptr<BuldingDetailViewController> weak = d;
    const int before = server.requestCount("home/housedetail");
    nav->popViewController(false);
    d.reset();
    processEvents();
    // The next screen's own indicator is up when the late answer comes.
    const platform::ProgressHUD::Ticket other = platform::ProgressHUD::show("请稍候...");
    server.clearFaults();
    ASSERT_TRUE(waitFor([&] { return weak.expired(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_GE(server.requestCount("home/housedetail"), before);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_TRUE(platform::ProgressHUD::isPending(other));
    platform::ProgressHUD::dismiss(other);
    EXPECT_EQ(hudKind(), "hidden");
}

TEST_F(BuildingDetailTest, FullRecordShowsSevenSectionsAndItsButtonsAct)
{
    auto d = open("1");
    ASSERT_TRUE(d->record());
    EXPECT_TRUE(d->bgView()->isHidden());
    EXPECT_FALSE(d->mainTableView()->isHidden());
    EXPECT_EQ(d->mainTableView()->numberOfSections(), 7);
    EXPECT_EQ(kinds(*d, 4), (std::vector<DetailRow>{DetailRow::NewsHeader, DetailRow::News, DetailRow::MoreNews}));
    EXPECT_EQ(kinds(*d, 5), (std::vector<DetailRow>{DetailRow::CategoryButtons, DetailRow::HouseTypeStrip}));
    EXPECT_EQ(kinds(*d, 6), (std::vector<DetailRow>{DetailRow::Map, DetailRow::DriveRoute}));
    // The rows of their own class come as that class, known by its name.
    const std::pair<platform::IndexPath, const char*> own[] = {
        {{1, 0}, "AlreadyTableViewCell"}, {{2, 0}, "InfoTableViewCell"}, {{4, 1}, "NewsTableViewCell"},
        {{6, 0}, "PropertyDetails7Cell"}};
    for (const auto& [path, name] : own) {
        d->mainTableView()->scrollToRow(path, platform::TableViewScrollPosition::Top, false);
        processEvents();
        platform::TableViewCell* cell = d->mainTableView()->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell) << name;
        EXPECT_STREQ(cell->metaObject()->className(), (std::string("property::") + name).c_str());
        EXPECT_EQ(cell->reuseIdentifier(), QString::fromLatin1(name));
    }
    // The location row's map is on the building, which has its pin.
    d->mainTableView()->scrollToRow(platform::IndexPath{6, 0}, platform::TableViewScrollPosition::Top, false);
    processEvents();
    auto* mapCell = d->mainTableView()->cellForRowAtIndexPath({6, 0});
    ASSERT_TRUE(mapCell);
    auto* map = mapCell->findChild<platform::MapView*>("lmkMapView");
    ASSERT_TRUE(map);
    const platform::Coordinate at{d->record()->latitude.toDouble(), d->record()->longitude.toDouble()};
    EXPECT_EQ(map->centerCoordinate(), at);
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations().front()->coordinate, at);
    EXPECT_TRUE(d->nowRecommendButton()->isEnabled());
    EXPECT_TRUE(d->contactCarButton()->isEnabled());
    d->nowRecommendButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(recommended, QStringList{d->record()->hname + "/" + d->record()->hid + "/1"});
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    nav->popViewController(false);
    processEvents();
    // The car booking lets the broker pick the client, with the building's ids as they came.
    d->contactCarButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(booked, QStringList{"1/" + d->record()->hname + "/" + property::textOf(d->record()->cid) + "/" +
                                  d->record()->hid});
    nav->popViewController(false);
    processEvents();
    for (const QString& text : visibleTexts()) {
        EXPECT_FALSE(text.contains("(null)")) << text.toStdString();
        EXPECT_FALSE(text.contains("<null>")) << text.toStdString();
    }
}

TEST_F(BuildingDetailTest, RecordsWithoutNewsHouseTypesOrCoordinatesShowTheirOneRow)
{
    struct Case {
        const char* sid;
        int section;
        DetailRow row;
    } cases[] = {{"33", 4, DetailRow::NoNews}, {"34", 5, DetailRow::NoHouseTypes}, {"35", 6, DetailRow::NoLocation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid);
        auto d = open(c.sid);
        ASSERT_TRUE(d->record());
        EXPECT_EQ(kinds(*d, c.section), std::vector<DetailRow>{c.row});
        // The no-location row opens no map and the navigation sheet never shows.
        d->didSelectRowAtIndexPath(*d->mainTableView(), {c.section, 0});
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_FALSE(platform::ActionSheet::topSheet());
    }
    // No rule, no counters: each value falls back on its own.
    auto norule = open("37");
    ASSERT_TRUE(norule->record());
    EXPECT_TRUE(norule->record()->activityRule.isEmpty());
    EXPECT_FALSE(norule->record()->address.isEmpty());
    auto nocount = open("38");
    EXPECT_EQ(nocount->record()->carouselArray().last().toString(), "0");
}

TEST_F(BuildingDetailTest, FailedLoadsShowTheRetryViewAndIdleButtonsUntilARetryWorks)
{
    auto fault = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    const std::pair<const char*, devserver::Fault> cases[] = {
        {"status 500", fault([](devserver::Fault& f) { f.httpStatus = 500; })},
        {"dropped", fault([](devserver::Fault& f) { f.drop = true; })},
        {"not json", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::NotJson; })},
        {"json list", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::JsonList; })},
        {"null data", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::NullData; })},
        {"refused", fault([](devserver::Fault& f) { f.errcode = 1003; })},
        {"past the timeout", fault([](devserver::Fault& f) { f.held = true; })},
    };
    for (const auto& [name, f] : cases) {
        SCOPED_TRACE(name);
        server.setFault("home/housedetail", f);
        const int before = server.requestCount("home/housedetail");
        auto d = open("1", !f.held);
        // Past the timeout: the app gives up on the answer the server holds.
        if (f.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "home/housedetail"));
            ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
        }
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount("home/housedetail"), before + 1);
        EXPECT_FALSE(d->record());
        EXPECT_FALSE(d->bgView()->isHidden());
        EXPECT_FALSE(d->nowRecommendButton()->isEnabled());
        EXPECT_FALSE(d->contactCarButton()->isEnabled());
        EXPECT_FALSE(alertShown());
        // The share waits for the record too.
        d->rightBarBtnAction(nullptr);
        EXPECT_FALSE(platform::ShareKit::isSheetVisible());
        server.setFault("home/housedetail", devserver::Fault{});
        d->resetBtn()->click();
        ASSERT_TRUE(waitFor([&] { return d->record().has_value(); }));
        EXPECT_TRUE(d->bgView()->isHidden());
        EXPECT_TRUE(d->nowRecommendButton()->isEnabled());
    }
}

TEST_F(BuildingDetailTest, ShareCarriesTheLinkAndTextsAndOnlyAFailureSaysSo)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("A1"), "markCode");
    auto d = open("1");
    d->setShreImage("http://img.test/a_small.jpg");
    platform::ShareKit::setResponder([](platform::ShareTarget, const platform::ShareContent&) {
        return platform::ShareKit::Outcome{platform::ShareState::Fail, {204, "denied"}};
    });
    d->rightBarBtnAction(nullptr);
    ASSERT_TRUE(platform::ShareKit::lastSheet());
    const auto sheet = *platform::ShareKit::lastSheet();
    EXPECT_EQ(sheet.targets.size(), 6);
    const QString link = base() + "/qorvagent/html/HouseDetail.html?sid=1&userID=A1";
    EXPECT_EQ(sheet.content.url.toString(), link);
    EXPECT_EQ(sheet.content.title, "维墨网--" + d->record()->hname);
    EXPECT_EQ(sheet.content.text, d->record()->address);
    EXPECT_EQ(sheet.content.forTarget(platform::ShareTarget::SMS).text, sheet.content.title + " " + link);
    ASSERT_TRUE(platform::ShareKit::chooseTarget(platform::ShareTarget::QQ));
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "分享失败,请稍后重试!");
    support::ValidateHelper::clearUserDefaultWithKey("markCode");

    // Without a stored shop code the link's userID is empty, never "(null)".
    platform::ShareKit::setResponder(nullptr);
    d->rightBarBtnAction(nullptr);
    EXPECT_TRUE(present(platform::ShareKit::lastSheet(), "share sheet").content.url.toString().endsWith("sid=1&userID="));
}

TEST_F(BuildingDetailTest, RowTapsDialHouseTypesAndTheMapAppSheet)
{
    auto d = open("1");
    auto* table = d->mainTableView();
    // The telephone: the number first, dialled only after "呼叫".
    d->didSelectRowAtIndexPath(*table, {2, 1});
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), support::Dial::dialCharacters(d->record()->telephone));
    app().urlOpener().clear();
    tapAlertButton("呼叫");
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().front().toString(), "tel:" + support::Dial::dialCharacters(d->record()->telephone));

    // The house-type page of the first type of the chosen category.
    d->request(0);
    processEvents();
    auto page = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "户型详情");
    EXPECT_EQ(page->urlString(), base() + "/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=" +
                                     d->record()->housecategory[0].housetypes[0].tid + "&style=1");
    nav->popViewController(false);
    processEvents();

    // A category beyond the list is kept within it.
    d->housetypeSelect(9);
    EXPECT_EQ(d->current(), int(d->record()->housecategory.size()) - 1);

    d->chooseNavigation();
    auto sheet = platform::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "请选择导航地图");
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"百度地图", "高德地图", "系统自带地图", "取消"}));
    sheet->tapButtonAtIndex(3);
}

TEST_F(BuildingDetailTest, ButtonsStayIdleWhileTheFirstAnswerIsOut)
{
    // Held back until the checks are made.
    devserver::Fault slow;
    slow.held = true;
    server.setFault("home/housedetail", slow);
    auto d = open("1", false);
    EXPECT_EQ(hudStatus(), "请稍后...");
    EXPECT_FALSE(d->nowRecommendButton()->isEnabled());
    d->nowRecommendAction();
    d->rightBarBtnAction(nullptr);
    EXPECT_TRUE(recommended.isEmpty());
    EXPECT_FALSE(platform::ShareKit::isSheetVisible());
    server.clearFaults();
    ASSERT_TRUE(waitFor([&] { return d->record().has_value(); }));
    EXPECT_TRUE(d->nowRecommendButton()->isEnabled());
}

TEST_F(BuildingDetailTest, RulesRowHasTwoTabsAndOnlyTheRulesTabOpensTheRulesScreen)
{
    auto d = open("1");
    auto* table = d->mainTableView();
    auto* rules = rulesCell(*d);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->commissionLab()->text(), property::RuleTexts::fromRule(d->record()->activityRule).commission);
    EXPECT_EQ(rules->sellPointLab()->toPlainText(), d->record()->housesellingpoint);
    EXPECT_EQ(rules->sellPointLab()->font(), platform::Label::systemFont(15));

    // The selling points: the row opens nothing, and a reload keeps the tab.
    rules->rightBtn()->click();
    EXPECT_EQ(d->rownumber(), 1);
    d->didSelectRowAtIndexPath(*table, {3, 0});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    table->reloadData();
    processEvents();
    rules = dynamic_cast<property::PointCell*>(table->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(rules);
    EXPECT_FALSE(rules->sellPointLab()->isHidden());
    EXPECT_TRUE(rules->view1()->isHidden());
    // A screen reader hears the tab whose text is shown as the chosen one.
    auto chosen = [](QWidget* tab) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(tab);
        return i && i->role() == QAccessible::PageTab && i->state().selected;
    };
    EXPECT_TRUE(chosen(rules->rightBtn()));
    EXPECT_FALSE(chosen(rules->leftBtn()));

    // Back on the rules: the row opens "合作规则" for this building.
    rules->leftBtn()->click();
    EXPECT_EQ(d->rownumber(), 0);
    EXPECT_TRUE(chosen(rules->leftBtn()));
    EXPECT_FALSE(chosen(rules->rightBtn()));
    d->didSelectRowAtIndexPath(*table, {3, 0});
    processEvents();
    auto screen = std::dynamic_pointer_cast<property::DetailViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    nav->popViewController(false);
    processEvents();
}

// A drag on the selling points' text scrolls the page, as a drag on any other text of it does; it
// selects nothing.
TEST_F(BuildingDetailTest, ADragOnTheSellingPointsScrollsThePage)
{
    auto d = open("1");
    auto* table = d->mainTableView();
    auto* rules = rulesCell(*d);
    ASSERT_TRUE(rules);
    ASSERT_TRUE(tap(rules->rightBtn()));
    platform::TextView* text = rules->sellPointLab();
    ASSERT_TRUE(text->isVisible());
    const qreal before = table->contentOffset().y();
    ASSERT_GT(before, 100);
    const QPoint middle = text->rect().center();
    ASSERT_TRUE(drag(text, middle, middle + QPoint(0, 100)));
    EXPECT_LT(table->contentOffset().y(), before - 50);
    EXPECT_FALSE(text->textCursor().hasSelection());
}

TEST_F(BuildingDetailTest, RecommendedClientsAndTheNewsListOpenWithTheBuildingsIds)
{
    std::vector<property::RecommendedClientsArgs> lists;
    property::ClientScreenHooks hooks = property::ClientScreenHooks::installed();
    hooks.recommendedClients = [&](const property::RecommendedClientsArgs& a) {
        lists.push_back(a);
        return std::make_shared<platform::ViewController>();
    };
    auto d = open("1");
    property::ClientScreenHooks::install(hooks);
    auto* table = d->mainTableView();
    d->didSelectRowAtIndexPath(*table, {1, 1});
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].hid, d->record()->hid);
    EXPECT_EQ(lists[0].cityName, d->record()->hnameRaw);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    nav->popViewController(false);
    processEvents();

    // "查看更多楼盘动态..." lists the building's news by its house id.
    d->didSelectRowAtIndexPath(*table, {4, 2});
    processEvents();
    auto news = std::dynamic_pointer_cast<property::NewMovingViewController>(nav->topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->lnid(), d->record()->hid);
    nav->popViewController(false);
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));

    // Without installed client screens the buttons do nothing.
    property::ClientScreenHooks::reset();
    d->nowRecommendButton()->click();
    d->contactCarButton()->click();
    d->didSelectRowAtIndexPath(*table, {1, 1});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(BuildingDetailTest, BottomBarSitsOnTheWindowEdgeAsTheTabBarComesAndGoes)
{
    // Opened from a tab whose bar is still showing, as the feed does while the bar slides away:
    // the screen's own bar must follow the screen's bottom edge and the table fill what is above.
    auto root = std::make_shared<platform::ViewController>();
    auto tabNav = platform::NavigationController::create(root);
    auto tabs = std::make_shared<ui::CustomTabBarController>(
        std::vector<std::shared_ptr<platform::ViewController>>{tabNav},
        std::vector<ui::TabImageDic>{{{"Default", "buildding-n.png"}, {"Selected", "buildding-p.png"}}});
    app().setRootViewController(tabs);
    processEvents();
    auto d = std::make_shared<BuldingDetailViewController>("1");
    tabNav->pushViewController(d, false);
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
    for (bool hidden : {true, false, true}) {
        SCOPED_TRACE(hidden);
        tabs->hidesTabBar(hidden, false);
        processEvents();
        platform::View* screen = d->view();
        QWidget* bar = d->nowRecommendButton()->parentWidget();
        const QPoint barBottom = bar->mapTo(app().window(), QPoint(0, bar->height()));
        const QPoint screenBottom = screen->mapTo(app().window(), QPoint(0, screen->height()));
        EXPECT_EQ(barBottom.y(), screenBottom.y());
        EXPECT_EQ(screenBottom.y(), hidden ? app().window()->height()
                                           : app().window()->height() - ui::CustomTabBarController::kTabBarHeight);
        EXPECT_EQ(d->mainTableView()->geometry().bottom() + 1, bar->y());
        EXPECT_EQ(d->mainTableView()->width(), screen->width());
        EXPECT_EQ(d->bgView()->height(), d->mainTableView()->height());
    }
    tabNav->popViewController(false);
    processEvents();
}
