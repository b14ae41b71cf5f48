/*
 * Registers four tour stops for screens reached from a building: the surroundings map, the rules
 * text, the news list with one article, and a news web page. Each stop builds its controller,
 * gives it its inputs, and hands it to pushed(), which sets the map, location and login state and
 * shows the screen. The stop then waits for a sign that the content has arrived before it takes a
 * picture. The returned navigation controller is held in a local until the stop ends.
 */
#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/BuildingNewsItem.h"
#include "property/detail/DetailLinks.h"
#include "property/detail/DetailViewController.h"
#include "property/detail/NewMovingViewController.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/maps/SurroundInfoViewController.h"
#include "support/ValidateHelper.h"

namespace {

// A screen as the building detail pushes it, over a plain root.
std::shared_ptr<platform::NavigationController> pushed(const std::shared_ptr<platform::ViewController>& screen)
{
    // Map state is reset and the system location source is turned off before the screen is shown,
    // so a picture does not depend on an earlier stop or on where the machine is.
    platform::MapKit::reset();
    platform::LocationSource::setSystemSourceEnabled(false);
    // The login pair is written before the push, so a request made while the screen loads already
    // finds it. The password goes in as the myThreedMD5 hash, not as plain text.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    // Pushed without animation over an empty root, so the screen has something to go back to, as
    // it would under the building detail.
    nav->pushViewController(screen, false);
    screens::waitForRest();
    return nav;
}

screens::Register surroundings{40, "property-surroundings", [](screens::TourContext& c) {
    auto map = std::make_shared<property::SurroundInfoViewController>();
    // X takes the latitude and Y the longitude: 104.0722 is beyond the 90 degrees a latitude can
    // reach, so swapping the two would give a point that does not exist.
    map->setX(30.6634f);
    map->setY(104.0722f);
    auto nav = pushed(map);
    // A single annotation is not enough; the wait ends at the second one.
    qorvtest::waitFor([&] { return map->mapView()->annotations().size() > 1; });
    c.shot("property-surroundings");
    qorvtest::tapButtonWithTag(property::SurroundInfoViewController::kFirstTag + 5);
    qorvtest::waitFor([&] { return map->mapView()->annotations().size() > 1; });
    // The size is tested again because the wait may have ended without its condition being met;
    // index 1 is read only when there are at least two annotations.
    if (map->mapView()->annotations().size() > 1) map->mapView()->selectAnnotation(map->mapView()->annotations()[1]);
    c.shot("property-surroundings-food");
}};

screens::Register rules{41, "property-rules", [](screens::TourContext& c) {
    auto screen = std::make_shared<property::DetailViewController>();
    screen->initWithCont(QStringLiteral("1"));
    auto nav = pushed(screen);
    // The rules count as loaded once the label has text, so the text itself is the signal here and
    // not the progress indicator.
    qorvtest::waitFor([&] { return !screen->label()->text().isEmpty(); });
    c.shot("property-rules");
}};

screens::Register news{42, "property-news", [](screens::TourContext& c) {
    auto screen = std::make_shared<property::NewMovingViewController>();
    screen->setLnid(QStringLiteral("1001"));
    auto nav = pushed(screen);
    // Both conditions matter: rows show that data came in, and the hidden indicator keeps it from
    // covering the picture.
    qorvtest::waitFor([&] { return screen->list()->list().rowCount() > 0 && !platform::ProgressHUD::isVisible(); });
    c.waitForPictures();  // the pictures
    c.shot("property-news");
    // With no rows there is no first article to open, and the stop goes on to its last picture
    // with the list still showing.
    if (screen->list()->list().rowCount() > 0)
        screen->openArticle(property::BuildingNewsItem::fromJson(screen->list()->rows()[0]));
    c.waitForPictures();  // the article page
    c.shot("property-news-article");
}};

screens::Register newsPage{43, "property-news-page", [](screens::TourContext& c) {
    auto page = std::make_shared<property::ShopHtmlViewController>(QStringLiteral("动态"),
                                                                   property::DetailLinks::newsPage("10"));
    auto nav = pushed(page);
    // The page must have stopped loading and the indicator must be gone; the wait gets an explicit
    // limit of 15000 in place of the default used by the other stops.
    qorvtest::waitFor([&] { return !page->webView()->isLoading() && !platform::ProgressHUD::isVisible(); }, 15000);
    c.waitForPictures();
    c.shot("property-news-page");
}};

}  // namespace
