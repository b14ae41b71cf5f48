/*
 * Keeps the map kit's start result and access key in one process-wide state, and resets the
 * location, search and map app state along with its own.
 */
#include "platform/kits/MapKit.h"

#include "platform/core/CallLog.h"
#include "platform/kits/GeoSearch.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapApps.h"

namespace platform {

namespace {
struct MapKitState {
    bool fail = false;
    bool started = false;
    QString key;
};
MapKitState& mapKitState()
{
    static MapKitState s;
    return s;
}
}  // namespace

bool MapKit::start(const QString& accessKey)
{
    CallLog::record(QStringLiteral("MapKit.start"));
    mapKitState().key = accessKey;
    // An empty key fails the start even when no failure is forced; the key is stored either way.
    mapKitState().started = !mapKitState().fail && !accessKey.isEmpty();
    return mapKitState().started;
}

void MapKit::setStartShouldFail(bool fail) { mapKitState().fail = fail; }
bool MapKit::isStarted() { return mapKitState().started; }
QString MapKit::accessKey() { return mapKitState().key; }

void MapKit::reset()
{
    mapKitState() = MapKitState();
    LocationSource::reset();
    SystemLocationManager::reset();
    PoiSearch::reset();
    SystemMaps::reset();
}

}  // namespace platform
