#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Label.h"
#include "property/detail/DetailViewController.h"
#include "property/maps/SurroundInfoViewController.h"
#include "support/ValidateHelper.h"

namespace {

// A screen as the building detail pushes it, over a plain root.
std::shared_ptr<platform::NavigationController> pushed(const std::shared_ptr<platform::ViewController>& screen)
{
    platform::MapKit::reset();
    platform::LocationSource::setSystemSourceEnabled(false);
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    nav->pushViewController(screen, false);
    qorvtest::processEvents();
    return nav;
}

screens::Register surroundings{40, "property-surroundings", [](screens::TourContext& c) {
    auto map = std::make_shared<property::SurroundInfoViewController>();
    map->setX(30.6634f);
    map->setY(104.0722f);
    auto nav = pushed(map);
    qorvtest::waitFor([&] { return map->mapView()->annotations().size() > 1; });
    c.shot("property-surroundings");
    qorvtest::tapButtonWithTag(property::SurroundInfoViewController::kFirstTag + 5);
    qorvtest::waitFor([&] { return map->mapView()->annotations().size() > 1; });
    if (map->mapView()->annotations().size() > 1) map->mapView()->selectAnnotation(map->mapView()->annotations()[1]);
    c.shot("property-surroundings-food");
}};

screens::Register rules{41, "property-rules", [](screens::TourContext& c) {
    auto screen = std::make_shared<property::DetailViewController>();
    screen->initWithCont(QStringLiteral("1"));
    auto nav = pushed(screen);
    qorvtest::waitFor([&] { return !screen->label()->text().isEmpty(); });
    c.shot("property-rules");
}};

}  // namespace
