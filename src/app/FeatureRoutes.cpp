/*
 * Builds client screens on request for the property screens. One function fills a hooks object
 * with three lambdas and installs it; a lambda runs only when its hook is called, makes a new
 * controller, copies the argument values into it and returns it as a plain ViewController, leaving
 * its presentation to the caller.
 */
#include "app/FeatureRoutes.h"

#include "clients/ClientValues.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NowClientViewController.h"
#include "property/ClientScreenHooks.h"

namespace app {

void installFeatureRoutes()
{
    // The lambdas capture nothing, so they stay valid after this function returns.
    property::ClientScreenHooks hooks;
    // The feed's and the building's recommend buttons.
    hooks.recommendClients = [](const property::RecommendClientsArgs& a) -> std::shared_ptr<platform::ViewController> {
        auto screen = std::make_shared<clients::NowClientViewController>(a.propertyName);
        screen->setLhidOrsid(a.hid);
        screen->setLsid(a.sid);
        return screen;
    };
    // The building's "我已推荐的客户" row.
    hooks.recommendedClients = [](const property::RecommendedClientsArgs& a) -> std::shared_ptr<platform::ViewController> {
        auto screen = std::make_shared<clients::MyRecommendViewController>();
        screen->setLhid(a.hid);
        screen->setCityName(clients::ClientValues::text(a.cityName));
        return screen;
    };
    // The building's car button: the broker picks the client on the form.
    hooks.carBooking = [](const property::CarBookingArgs& a) -> std::shared_ptr<platform::ViewController> {
        auto form = std::make_shared<clients::ContactShowingsCarViewController>();
        form->setIsnews(a.isnews);
        form->setLsid(a.sid);
        form->setLhname(a.hname);
        form->setCid(clients::ClientValues::text(a.cid));
        // Here hid passes through ClientValues::text, while both recommend screens above take
        // theirs unconverted.
        form->setHid(clients::ClientValues::text(a.hid));
        return form;
    };
    // Comes last because the local object is given away here: a hook assigned to it afterwards
    // would not be installed.
    property::ClientScreenHooks::install(std::move(hooks));
}

}  // namespace app
