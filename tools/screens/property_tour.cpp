/*
 * Registers tour stops for the Home feed at two widths, the two city pickers and the building
 * detail. Most screens go through push(), which stores the demo login and puts the screen on a new
 * navigation stack; the feed does the same work in feedStop(), because there it is the root of the
 * stack. Each stop waits on the screen's own data before a picture is taken, and then scrolls or
 * searches to show further states.
 */
#include "ScreenTour.h"

#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/SearchBar.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "property/city/CitySelectVC.h"
#include "property/city/CitySelectViewController.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "support/ValidateHelper.h"

namespace {

// Signed in as the demo broker, with the screen pushed on a navigation stack.
template <class Screen>
std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
{
    // The login is written before the controller is shown, so its first requests can carry it. The
    // password is stored as its hash.
    support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(qorvtest::kDemoPhone), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(
        support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)), "lpassword");
    // Each call builds a new stack and makes it the window's root, so a second push() in one stop
    // replaces the first screen instead of piling up on it.
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    nav->pushViewController(screen, false);
    screens::waitForRest();
    // The caller gets the same pointer back with its own type kept, so it can build, push and
    // question a screen in one line.
    return screen;
}

// The Home tab's feed at the narrow and the wide row layout: its first rows, then further down.
void feedStop(screens::TourContext& c, const QString& name)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(qorvtest::kDemoPhone), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(
        support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)), "lpassword");
    auto feed = std::make_shared<property::HomeMainVC>();
    // The feed is the root of its stack and not a pushed screen, which is how a tab shows it:
    // there is nothing to go back to.
    auto nav = platform::NavigationController::create(feed);
    platform::Application::instance()->setRootViewController(nav);
    // The list object can be missing at first, so it is tested before its row count is read. The
    // indicator must also be gone, or it would lie over the rows.
    qorvtest::waitFor([&] { return feed->list() && feed->list()->list().rowCount() > 0 && !platform::ProgressHUD::isVisible(); });
    c.waitForPictures();  // the row pictures
    c.shot(name);
    // Section 0, row 3 is the fourth row. It is moved to the top without animation, and the
    // pictures are awaited again because other rows have come into view.
    feed->mainTablew()->scrollToRow(platform::IndexPath{0, 3}, platform::TableViewScrollPosition::Top, false);
    c.waitForPictures();
    c.shot(name + "-scrolled");
}

screens::Register feedNarrow{59, "property-feed-320", [](screens::TourContext& c) { feedStop(c, "feed-320"); }};
// Same stop as above, but with a 375 by 667 size passed as the last argument; the narrow one
// leaves that argument at its default. The picture names differ, so neither run overwrites the
// other.
screens::Register feedWide{59, "property-feed-375", [](screens::TourContext& c) { feedStop(c, "feed-375"); },
                           QSize(375, 667)};

screens::Register cityPicker{60, "property-city", [](screens::TourContext& c) {
    auto picker = push(std::make_shared<property::CitySelectViewController>());
    // Groups must be there before the search, which would otherwise have nothing to filter.
    qorvtest::waitFor([&] { return !picker->groups().isEmpty(); });
    screens::waitForRest();
    c.shot("city-picker");
    picker->searchBar()->setText(QStringLiteral("市"));
    // The handler is called by hand with the text just set, so the search does not depend on
    // setText() reporting a change made from code.
    picker->searchBarTextDidChange(*picker->searchBar(), QStringLiteral("市"));
    screens::waitForRest();
    c.shot("city-picker-search");
    // The second city screen gets no wait for data of its own; the waitForRest() inside push() is
    // all that comes before its picture.
    auto fixed = push(std::make_shared<property::CitySelectVC>());
    c.shot("city-picker-fixed-list");
}};

screens::Register detail{61, "property-detail", [](screens::TourContext& c) {
    // Two buildings are shown, each on a fresh stack, so the second starts unscrolled.
    for (const char* sid : {"2", "33"}) {
        auto d = push(std::make_shared<property::BuldingDetailViewController>(QString::fromLatin1(sid)));
        // The record is an optional that stays empty until the detail has been read; the sections
        // are visited only after that.
        qorvtest::waitFor([&] { return d->record().has_value(); });
        screens::waitForRest();
        auto* table = d->mainTableView();
        // Steps of two visit sections 0, 2, 4 and 6, which makes four pictures for each building
        // and eight in all, from building-2-section-0 to building-33-section-6.
        for (int section = 0; section < 7; section += 2) {
            table->scrollToRow(platform::IndexPath{section, 0}, platform::TableViewScrollPosition::Top, false);
            screens::waitForRest();
            c.shot(QStringLiteral("building-%1-section-%2").arg(QString::fromLatin1(sid)).arg(section));
        }
    }
}};

}  // namespace
