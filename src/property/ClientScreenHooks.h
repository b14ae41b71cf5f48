#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

namespace property {

// The client screens that property screens lead to: recommending clients to a building, the
// clients already recommended to it, and booking the viewing car. They belong to the client
// features, which install a maker for each at start-up (app/FeatureRoutes.cpp); the property
// screen pushes what the maker returns. A maker left empty makes its button do nothing, so the
// property screens never need the client screens to exist.
struct RecommendClientsArgs {
    QString propertyName;  // the building's name (the screen's title line)
    QString hid;           // house id, for the clients not yet recommended to it
    QString sid;           // building id, sent with each recommendation
};

struct RecommendedClientsArgs {
    QString hid;
    QJsonValue cityName;   // the building's name as the server sent it
};

struct CarBookingArgs {
    QString sid;
    QString hname;
    QJsonValue cid;        // as the server sent them
    QJsonValue hid;
    bool isnews = true;    // opened from a building: the broker picks the client in the form
};

struct ClientScreenHooks {
    template <class Args>
    using Maker = std::function<std::shared_ptr<platform::ViewController>(const Args&)>;

    Maker<RecommendClientsArgs> recommendClients;
    Maker<RecommendedClientsArgs> recommendedClients;
    Maker<CarBookingArgs> carBooking;

    // The makers in force; install() replaces them all, reset() empties them (tests).
    static const ClientScreenHooks& installed();
    static void install(ClientScreenHooks hooks);
    static void reset();
};

}  // namespace property
