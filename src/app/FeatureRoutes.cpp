#include "app/FeatureRoutes.h"

#include "property/ClientScreenHooks.h"

namespace app {

void installFeatureRoutes()
{
    property::ClientScreenHooks hooks;
    // The client features set their makers here: hooks.recommendClients (the feed's and the
    // building's recommend buttons), hooks.recommendedClients (the building's "我已推荐的客户"
    // row) and hooks.carBooking (the building's car button). Until a maker is set, its button
    // does nothing.
    property::ClientScreenHooks::install(std::move(hooks));
}

}  // namespace app
