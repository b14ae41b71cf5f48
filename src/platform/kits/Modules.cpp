/*
 * Gets the media and location kits through ModuleLoader, giving it each module's build-time name
 * and a text saying what the app lacks without that module.
 */
#include "platform/core/ModuleLoader.h"
#include "platform/kits/LocationKit.h"
#include "platform/kits/MediaKit.h"

namespace platform {

MediaKit* mediaKit()
{
    return ModuleLoader::load<MediaKit>(QStringLiteral(QORV_MEDIA_MODULE),
                                        "there is no camera and QR codes cannot be read");
}

LocationKit* locationKit()
{
    return ModuleLoader::load<LocationKit>(QStringLiteral(QORV_LOCATION_MODULE),
                                           "there is no system position source");
}

}  // namespace platform
