#include "property/ClientScreenHooks.h"

namespace property {

namespace {
// Makers only: they own no screen, so nothing outlives the application through them.
ClientScreenHooks& hooks()
{
    static ClientScreenHooks h;
    return h;
}
}  // namespace

const ClientScreenHooks& ClientScreenHooks::installed() { return hooks(); }
void ClientScreenHooks::install(ClientScreenHooks h) { hooks() = std::move(h); }
void ClientScreenHooks::reset() { hooks() = ClientScreenHooks{}; }

}  // namespace property
