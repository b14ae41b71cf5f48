/*
 * Turns the map kit's callbacks into calls on the one current delegate. The constructor wires the
 * location, geocode and place-search objects to private handlers, and these lock the weak delegate
 * just before calling it. A device fix is stored, reported and then sent on as a reverse geocode,
 * whose answer comes back through `onReverse` as city, address and nearby places. Place searches
 * take a separate path that ends in `onPoi`. The shared instance is made on first use and dropped
 * when the application object is destroyed.
 */
#include "property/maps/LocationManager.h"

#include "platform/core/Application.h"

#include <QDebug>

namespace property {

namespace {
// Reaching the pointer through a function lets `hasShared` and `resetShared` look at the slot
// without creating a manager.
std::unique_ptr<LocationManager>& shared()
{
    static std::unique_ptr<LocationManager> instance;
    return instance;
}
}  // namespace

LocationManager& LocationManager::shareLocationManger()
{
    // Main thread only, like everything of the app; the first call makes it.
    auto& instance = shared();
    if (!instance) {
        instance = std::make_unique<LocationManager>();
        // Without an application object there is no signal to hook, and the instance then stays
        // until `resetShared` or the end of the process.
        if (auto* app = platform::Application::instance())
            QObject::connect(app, &QObject::destroyed, [] { resetShared(); });
    }
    return *instance;
}

void LocationManager::resetShared() { shared().reset(); }
bool LocationManager::hasShared() { return shared() != nullptr; }

LocationManager::LocationManager()
    : m_locationService(std::make_unique<platform::LocationService>()),
      m_codeSearch(std::make_unique<platform::GeoCodeSearch>()),
      m_poiSearch(std::make_unique<platform::PoiSearch>())
{
    // The kit objects are owned here, so their handlers never outlive this manager.
    m_locationService->didUpdateLocation = [this](const platform::Coordinate& c) { didUpdate(c); };
    m_locationService->didFailToLocate = [this](const platform::LocationError& e) { didFail(e); };
    m_codeSearch->onGetReverseGeoCodeResult = [this](const platform::ReverseGeoCodeResult& r, int error) {
        onReverse(r, error);
    };
    // A forward geocode's answer is received and dropped.
    m_codeSearch->onGetGeoCodeResult = [](const platform::GeoCodeResult&, int) {};
    m_poiSearch->onGetPoiResult = [this](const platform::PoiResult& r, int error) { onPoi(r, error); };
}

LocationManager::~LocationManager() = default;

// An expired delegate is cleared too. The argument is only compared as an address, never
// dereferenced.
void LocationManager::clearDelegate(const LocationManagerDelegate* delegate)
{
    auto current = m_delegate.lock();
    if (!current || current.get() == delegate) m_delegate.reset();
}

void LocationManager::didUpdate(const platform::Coordinate& c)
{
    // Stored before the delegate is called, so a handler that reads `lastLocation()` already sees
    // this fix.
    m_last = c;
    if (auto d = m_delegate.lock())
        d->locationManagerUpdateWithLatitude(*this, float(c.latitude), float(c.longitude));
    reverseGeoCode(c);
}

void LocationManager::didFail(const platform::LocationError& e)
{
    qWarning().noquote() << "error >" << e.description;
    if (auto d = m_delegate.lock()) d->locationManagerError(*this, e);
}

void LocationManager::onReverse(const platform::ReverseGeoCodeResult& r, int error)
{
    // A failed answer makes this one call and ends here; the city, address and places calls are
    // skipped.
    if (error != platform::MapSearchNoError) {
        if (auto d = m_delegate.lock()) d->locationManagerReverseFailed(*this, error);
        return;
    }
    // Each call may replace the delegate (a screen that leaves in its handler): read it anew.
    if (auto d = m_delegate.lock()) d->locationManagerCityName(*this, r.city);
    if (auto d = m_delegate.lock()) d->locationManagerAddress(*this, r.streetName + r.streetNumber);
    if (auto d = m_delegate.lock()) d->locationManagerReverseAddressArray(*this, r.poiList);
}

void LocationManager::onPoi(const platform::PoiResult& r, int)
{
    if (auto d = m_delegate.lock()) d->locationManagerPoiSearchAddressArray(*this, r.poiInfoList);
}

void LocationManager::reverseGeoCode(const platform::Coordinate& coordinate) { m_codeSearch->reverseGeoCode(coordinate); }

void LocationManager::geoCode(const QString& text) { m_codeSearch->geoCode({text, text}); }

void LocationManager::poiSearch(const QString& city, const QString& keyword)
{
    platform::PoiSearch::CitySearchOption option;
    option.city = city;
    option.keyword = keyword;
    option.pageIndex = 1;
    option.pageCapacity = 50;
    m_poiSearch->poiSearchInCity(option);
}

}  // namespace property
