#pragma once

namespace app {

// Connects screens of one feature to the screens of another that it cannot name itself (the
// property screens' buttons that open client screens). Called once at start-up.
void installFeatureRoutes();

}  // namespace app
