#include "platform/kits/MapKit.h"

#include "platform/core/CallLog.h"
#include "platform/kits/GeoSearch.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapApps.h"

namespace platform {

namespace {
struct State {
    bool fail = false;
    bool started = false;
    QString key;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

bool MapKit::start(const QString& accessKey)
{
    CallLog::record(QStringLiteral("MapKit.start"));
    state().key = accessKey;
    state().started = !state().fail && !accessKey.isEmpty();
    return state().started;
}

void MapKit::setStartShouldFail(bool fail) { state().fail = fail; }
bool MapKit::isStarted() { return state().started; }
QString MapKit::accessKey() { return state().key; }

void MapKit::reset()
{
    state() = State();
    LocationSource::reset();
    SystemLocationManager::reset();
    PoiSearch::reset();
    SystemMaps::reset();
}

}  // namespace platform
