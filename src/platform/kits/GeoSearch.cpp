/*
 * Answers geocoding and place searches from the offline map, through callbacks. A request is
 * logged and remembered, then packed into a closure that later() puts on a zero timer or, while
 * holding is on, keeps for releaseHeld(). Place searches end in answer(), which cuts out the page
 * asked for. The switches are shared by the whole process: refusal and the forced error touch
 * place searches only, but holding catches the geocoder's answers too.
 */
#include "platform/kits/GeoSearch.h"

#include "platform/core/CallLog.h"
#include "platform/core/NumberText.h"
#include "platform/kits/OfflineMap.h"

#include <QTimer>
#include <vector>

namespace platform {

namespace {
struct SearchSwitches {
    bool refuse = false;
    std::optional<int> forcedError;
    bool hold = false;
    std::vector<std::function<void()>> held;
};
SearchSwitches& switches()
{
    static SearchSwitches s;
    return s;
}

// Answers on a later turn of the event loop, only while the asking object lives.
void later(const std::shared_ptr<bool>& alive, std::function<void()> call)
{
    // The closure keeps only a weak reference; a strong one would keep the flag alive itself, and
    // the check would pass after the asking object had gone.
    std::weak_ptr<bool> weak = alive;
    auto guarded = [weak, call = std::move(call)] {
        if (weak.lock()) call();
    };
    // Holding is decided when the request is made, so switching it off later does not send what is
    // already held.
    if (switches().hold) switches().held.push_back(guarded);
    else QTimer::singleShot(0, guarded);
}

QString coordinateText(const Coordinate& c)
{
    return NumberText::fixed(c.latitude, 6) + QLatin1Char(',') + NumberText::fixed(c.longitude, 6);
}
}  // namespace

GeoCodeSearch::GeoCodeSearch() = default;
GeoCodeSearch::~GeoCodeSearch() = default;

bool GeoCodeSearch::reverseGeoCode(const Coordinate& location)
{
    CallLog::record(QStringLiteral("GeoCodeSearch.reverseGeoCode ") + coordinateText(location));
    m_lastReverse = location;
    later(m_alive, [this, location] {
        ReverseGeoCodeResult r;
        const bool found = OfflineMap::shipped().reverse(location, &r);
        // On a miss the answer still carries the position asked for.
        if (!found) r.location = location;
        if (onGetReverseGeoCodeResult) onGetReverseGeoCodeResult(r, found ? MapSearchNoError : MapSearchNotFound);
    });
    return true;
}

bool GeoCodeSearch::geoCode(const GeoCodeOption& option)
{
    CallLog::record(QStringLiteral("GeoCodeSearch.geoCode"));
    m_lastGeoCode = option;
    later(m_alive, [this, option] {
        GeoCodeResult r;
        const bool found = OfflineMap::shipped().forward(option.address, option.city, &r);
        if (onGetGeoCodeResult) onGetGeoCodeResult(r, found ? MapSearchNoError : MapSearchNotFound);
    });
    return true;
}

PoiSearch::PoiSearch() = default;
PoiSearch::~PoiSearch() = default;

void PoiSearch::answer(const QList<PoiInfo>& all, int pageIndex, int pageCapacity)
{
    PoiResult r;
    r.pageIndex = pageIndex;
    r.totalPoiNum = int(all.size());
    const int capacity = pageCapacity > 0 ? pageCapacity : 10;
    // Pages count from 1, and 0 or less is read as the first. Page 3 with a capacity of 10 starts
    // at entry 20; of 25 places it gets the last five, while totalPoiNum stays 25.
    const int first = (pageIndex > 0 ? pageIndex - 1 : 0) * capacity;
    for (int i = first; i < all.size() && i < first + capacity; ++i) r.poiInfoList.push_back(all[i]);
    int error = r.poiInfoList.isEmpty() ? MapSearchNotFound : MapSearchNoError;
    // Read when the answer is delivered, so an error set after the request still applies to it.
    if (switches().forcedError) {
        error = *switches().forcedError;
        r.poiInfoList.clear();
    }
    if (onGetPoiResult) onGetPoiResult(r, error);
}

bool PoiSearch::poiSearchInCity(const CitySearchOption& option)
{
    CallLog::record(QStringLiteral("PoiSearch.inCity ") + option.keyword);
    m_lastCity = option;
    // A refused request has already been logged and remembered, but queues no answer.
    if (switches().refuse) return false;
    later(m_alive, [this, option] {
        answer(OfflineMap::shipped().inCity(option.city, option.keyword), option.pageIndex, option.pageCapacity);
    });
    return true;
}

bool PoiSearch::poiSearchNearBy(const NearbySearchOption& option)
{
    CallLog::record(QStringLiteral("PoiSearch.nearby ") + option.keyword);
    m_lastNearby = option;
    if (switches().refuse) return false;
    later(m_alive, [this, option] {
        answer(OfflineMap::shipped().nearby(option.location, option.keyword, option.radius), option.pageIndex,
               option.pageCapacity);
    });
    return true;
}

void PoiSearch::setRefuseRequests(bool refuse) { switches().refuse = refuse; }
void PoiSearch::setForcedError(std::optional<int> error) { switches().forcedError = error; }
void PoiSearch::setHoldAnswers(bool hold) { switches().hold = hold; }
// Released answers still count, as their slots are emptied and not erased; that keeps the other
// indexes valid.
int PoiSearch::heldCount() { return int(switches().held.size()); }

void PoiSearch::releaseHeld(int index)
{
    auto& held = switches().held;
    if (index < 0 || index >= int(held.size()) || !held[size_t(index)]) return;
    // The call is moved out and its slot emptied before it runs: its handler may search again,
    // which can grow the list and leave the reference into it dangling.
    auto call = std::move(held[size_t(index)]);
    held[size_t(index)] = nullptr;
    call();
}

// Answers still held are dropped without being sent.
void PoiSearch::reset() { switches() = SearchSwitches(); }

}  // namespace platform
