// The city picker against the devserver: letters and index, search, the located city, choosing
// a city, and a failed or refused list; the fixed-list picker opened directly.
#include "PropertyServerFixture.h"
#include "harness/Services.h"
#include "platform/kits/LocationService.h"
#include "platform/lists/SearchBar.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/city/CitySelectVC.h"
#include "property/city/CitySelectViewController.h"
#include "property/maps/LocationManager.h"

#include <algorithm>

using namespace qorvtest;
using property::CitySelectViewController;

namespace {

// Runs the picker on a navigation stack and compares what it shows, stores and reports with what
// the server and the location source were told to give. Faults and positions are set before
// open(), because opening the picker starts both the list request and the locating; the tests then
// wait for either to settle. The location source, the location manager and the progress HUD are
// shared beyond one picker, so tests reset or dismiss what later steps would otherwise read. A
// counting delegate shows whether a choice was reported.
struct Refreshed : property::CitySelectDelegate {
    int calls = 0;
    void cityrefresh() override { ++calls; }
};

class CityPickerTest : public proptest::PropertyServerFixture {
protected:
    // Pushes the picker above a plain root controller, so the stack holds two controllers while it
    // is open and one once it has closed itself. The list's answer may still be on its way on
    // return, so callers wait for groups() before reading rows.
    std::shared_ptr<CitySelectViewController> open()
    {
        auto root = std::make_shared<platform::ViewController>();
        show(root);
        auto picker = std::make_shared<CitySelectViewController>();
        picker->setDeleage(delegate);
        nav->pushViewController(picker, false);
        processEvents();
        return picker;
    }
    // A row without a cell gives an empty string, so a comparison with real text fails as an
    // expectation instead of dereferencing null.
    QString rowText(platform::TableView* table, int section, int row)
    {
        auto* cell = table->cellForRowAtIndexPath({section, row});
        return cell ? cell->textLabel()->text() : QString();
    }
    std::shared_ptr<Refreshed> delegate = std::make_shared<Refreshed>();
};

}  // namespace

TEST_F(CityPickerTest, CitiesUnderSortedLettersAndChoosingOneStoresItAndCloses)
{
    auto picker = open();
    // The device is located at the configured demo position, in the demo city.
    ASSERT_TRUE(waitFor([&] { return !picker->groups().isEmpty() && picker->locationCityName() == "成都市"; }));
    // One fix is enough: with the city name found, the shared service has to be stopped again.
    EXPECT_FALSE(property::LocationManager::shareLocationManger().locationService().isRunning());
    ASSERT_TRUE(waitUntilIdle());
    // Demo cities: 成都 C, 北京 B, 上海 S, 重庆 C, 广州 G, 西安 X.
    EXPECT_EQ(picker->groups().letters, (QStringList{"B", "C", "G", "S", "X"}));
    auto* table = picker->tableview();
    // Section 0 is the located row and the five letters follow it, which makes six. A letter's
    // section is therefore its place in letters plus one: "C" is at 1, so its cities are in
    // section 2.
    EXPECT_EQ(table->numberOfSections(), 6);
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
    EXPECT_EQ(rowText(table, 0, 0), "成都市");
    EXPECT_EQ(rowText(table, 2, 0), "成都市");
    EXPECT_EQ(rowText(table, 2, 1), "重庆市");
    // The index strip counts letters only, so the picker has to add the located section: index 1
    // comes back as section 2.
    EXPECT_EQ(picker->sectionForSectionIndexTitle(*table, "C", 1), 2);

    // The located row picks the city containing the located name.
    picker->locationManagerCityName(property::LocationManager::shareLocationManger(), "重庆");
    EXPECT_EQ(picker->locationCityName(), "重庆");
    table->selectRow(platform::IndexPath{0, 0}, false, platform::TableViewScrollPosition::None);
    picker->didSelectRowAtIndexPath(*table, {0, 0});
    ASSERT_TRUE(waitUntilIdle());
    // "重庆" is only part of a listed name. The match stores the list's own entry, id 76 with the
    // full name "重庆市", not the text that was located.
    EXPECT_EQ(support::ValidateHelper::readUserDefaultObjectValueForKey("lcityid").toString(), "76");
    EXPECT_EQ(support::ValidateHelper::readUserDefaultObjectValueForKey("lcityName").toString(), "重庆市");
    EXPECT_EQ(delegate->calls, 1);
    // Only the root is left, so the choice has popped the picker.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(CityPickerTest, SearchListsMatchingCitiesAndAnEmptyTextNone)
{
    auto picker = open();
    ASSERT_TRUE(waitFor([&] { return !picker->groups().isEmpty(); }));
    picker->searchBar()->setText("市");
    picker->searchBarTextDidChange(*picker->searchBar(), "市");
    EXPECT_FALSE(picker->searchResultsTable()->isHidden());
    // The character occurs in the names of all six demo cities.
    EXPECT_EQ(picker->searchResultsTable()->numberOfRowsInSection(0), 6);
    // The bar itself still holds "市" here. One row instead of six shows that the search goes by
    // the text passed to the callback, not by what the bar contains.
    picker->searchBarTextDidChange(*picker->searchBar(), "成都");
    ASSERT_EQ(picker->searchResultsTable()->numberOfRowsInSection(0), 1);
    // Both tables share this callback and are told apart by the table passed in. Path {0, 0} means
    // the first match here, but the located row in the main table.
    picker->didSelectRowAtIndexPath(*picker->searchResultsTable(), {0, 0});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(support::ValidateHelper::readUserDefaultObjectValueForKey("lcityid").toString(), "273");

    auto again = open();
    ASSERT_TRUE(waitFor([&] { return !again->groups().isEmpty(); }));
    // An empty text is contained in any name, so a plain substring search would list every city.
    // It has to be handled as no search, with no rows and the results table hidden.
    again->searchBarTextDidChange(*again->searchBar(), "");
    EXPECT_EQ(again->searchResultsTable()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(again->searchResultsTable()->isHidden());
}

TEST_F(CityPickerTest, LocationFailureUnknownNameAndLeavingStopLocating)
{
    // Injected before open(), so that the picker's first attempt to locate already fails.
    platform::LocationSource::setInjectedFailure(platform::LocationError{platform::LocationError::Denied, "denied"});
    auto picker = open();
    ASSERT_TRUE(waitFor([&] { return !picker->groups().isEmpty() && picker->locationCityName() == "定位失败"; }));
    // The injected failure belongs to the source, not to this picker, and would otherwise also hit
    // the second attempt below.
    platform::LocationSource::setInjectedFailure(std::nullopt);
    auto& lm = property::LocationManager::shareLocationManger();
    EXPECT_FALSE(lm.locationService().isRunning());
    // Tapping the located row while no city matches picks nothing.
    picker->didSelectRowAtIndexPath(*picker->tableview(), {0, 0});
    EXPECT_EQ(delegate->calls, 0);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // The refresh button locates again; leaving the picker stops it.
    ASSERT_TRUE(picker->locateButton());
    // With the system source off and no fixed position, the next attempt stays pending, which
    // leaves a running locate for the pop to stop.
    platform::LocationSource::setSystemSourceEnabled(false);
    platform::LocationSource::setFixedPosition(std::nullopt);
    picker->locateButton()->click();
    EXPECT_EQ(picker->locationCityName(), "正在定位...");
    // The test still holds the picker through its shared pointer, so the service must be stopped
    // by leaving the screen; the picker's destructor has not run yet.
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(lm.locationService().isRunning());
}

TEST_F(CityPickerTest, APositionWithoutACityEndsLikeAFailedFixAndARefreshTriesAgain)
{
    // Outside the map's place data (as every real fix outside the demo city is): no city is found.
    platform::LocationSource::setFixedPosition(platform::Coordinate{0, 0});
    auto picker = open();
    ASSERT_TRUE(waitFor([&] { return !picker->groups().isEmpty() && picker->locationCityName() == "定位失败"; }));
    processEvents();
    auto& lm = property::LocationManager::shareLocationManger();
    EXPECT_FALSE(lm.locationService().isRunning());
    // The row is read as well as the name, since a changed name helps the user only once the table
    // shows it.
    EXPECT_EQ(rowText(picker->tableview(), 0, 0), "定位失败");

    // The row's refresh button locates again, now where the map knows the city.
    platform::LocationSource::setFixedPosition(platform::Coordinate{30.663420, 104.072227});
    ASSERT_TRUE(tap(picker->locateButton()));
    ASSERT_TRUE(waitFor([&] { return picker->locationCityName() == "成都市"; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(rowText(picker->tableview(), 0, 0), "成都市");
    EXPECT_FALSE(lm.locationService().isRunning());
}

TEST_F(CityPickerTest, TouchingALetterOfTheIndexShowsItBrieflyAndScrollsToItsCities)
{
    auto picker = open();
    // Loading uses the same HUD as the index letter, so it must be gone before the HUD's kind and
    // text are read.
    ASSERT_TRUE(waitFor([&] { return !picker->groups().isEmpty() && !platform::ProgressHUD::isVisible(); }));
    processEvents();
    auto* table = picker->tableview();
    ASSERT_TRUE(table->sectionIndexView());
    const int x = int(picker->groups().letters.indexOf("X"));
    ASSERT_GE(x, 0);
    // The rectangle is in the table's coordinates, the same ones tapAt() takes for the table.
    const QRectF letter = table->rectForSectionIndexTitle(x);
    ASSERT_TRUE(tapAt(table, letter.center().toPoint()));
    // The letter alone, no spinner and no mark, and only for a moment.
    EXPECT_EQ(hudKind(), "text");
    EXPECT_EQ(hudStatus(), "X");
    EXPECT_FALSE(platform::ProgressHUD::isBlocking());
    ASSERT_TRUE(waitFor([&] {
        const auto rows = table->indexPathsForVisibleRows();
        // With the letters B, C, G, S, X, x is 4 and the cities of X are in section 5, after the
        // located section.
        return std::find(rows.begin(), rows.end(), platform::IndexPath{x + 1, 0}) != rows.end();
    }));
    // The time shown depends on the text, so the clock moves by the HUD's own duration for "X" and
    // a tenth of a second more.
    advance(platform::ProgressHUD::displayDuration("X") + 0.1);
    EXPECT_EQ(hudKind(), "hidden");
}

TEST_F(CityPickerTest, ListFailuresKeepOnlyTheLocatedRowAndCrashNothing)
{
    struct Case {
        const char* name;
        devserver::Fault fault;
        const char* alert;  // null: no alert
    };
    // Starts from a default fault and lets the setter change one field, so each case differs from
    // a normal answer in one way only.
    auto fault = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"past the timeout", fault([](devserver::Fault& f) { f.held = true; }), "网络错误,请稍后重试"},
        {"status 500", fault([](devserver::Fault& f) { f.httpStatus = 500; }), "网络错误,请稍后重试"},
        {"dropped", fault([](devserver::Fault& f) { f.drop = true; }), "网络错误,请稍后重试"},
        {"not json", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::NotJson; }), "网络错误,请稍后重试"},
        {"json list", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::JsonList; }), "网络错误,请稍后重试"},
        {"null data", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::NullData; }), nullptr},
        {"refused", fault([](devserver::Fault& f) { f.errcode = 1003; }), devserver::kRefusalMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("home/citylist", c.fault);
        // The server's count runs on through the cases, so each round compares with its own
        // starting value.
        const int before = server.requestCount("home/citylist");
        auto picker = open();
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "home/citylist"));
        }
        ASSERT_TRUE(waitFor([&] { return !platform::ProgressHUD::isVisible(); }));
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount("home/citylist"), before + 1);
        EXPECT_TRUE(picker->groups().isEmpty());
        EXPECT_EQ(picker->tableview()->numberOfSections(), 1);
        // Transport and format failures share one message, a refusal shows the server's own, and
        // null data leaves the list empty without an alert.
        if (c.alert) {
            ASSERT_TRUE(alertShown());
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            // Closes the alert, so that the next round's alertShown() cannot find this one.
            tapAlertButton("确定");
        } else {
            EXPECT_FALSE(alertShown());
        }
        // The located row with no cities says so.
        picker->didSelectRowAtIndexPath(*picker->tableview(), {0, 0});
        EXPECT_EQ(hudStatus(), "没有匹配城市");
        // A message left up would hold back the next round's wait for a hidden HUD.
        platform::ProgressHUD::dismiss();
    }
}

TEST_F(CityPickerTest, FixedListPickerOpenedDirectlyShowsItsSectionsAndIndex)
{
    // This picker needs no request and no locating: its data is there as soon as it is shown, so
    // the checks follow without a wait.
    auto picker = std::make_shared<property::CitySelectVC>();
    show(picker);
    EXPECT_EQ(picker->title(), "选择城市");
    EXPECT_EQ(picker->dataArray().size(), 20u);
    EXPECT_EQ(picker->suoyinCityList(), (QStringList{"A", "C"}));
    auto* table = picker->mainTabel();
    EXPECT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(present(table->cellForRowAtIndexPath({0, 0}), "cell at row 0,0").textLabel()->text(), "点击查看详情");
    EXPECT_TRUE(findLabel("当前定位城市"));
    EXPECT_TRUE(findLabel("热门城市"));
    EXPECT_EQ(picker->sectionForSectionIndexTitle(*table, "C", 1), 1);
    picker->didSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_FALSE(table->indexPathForSelectedRow());
}
