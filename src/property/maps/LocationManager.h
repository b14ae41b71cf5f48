#pragma once

#include "platform/kits/GeoSearch.h"
#include "platform/kits/LocationService.h"
#include "property/maps/LocationManagerDelegate.h"

#include <QString>
#include <memory>
#include <optional>

namespace property {

// The app's one service for the device's position, its address (reverse geocoding), the position
// of an address and place searches in a city, over the map kit. One receiver at a time.
//
// Users: take the shared instance, set themselves as delegate, start `locationService()`, stop it
// when done (both screens stop at the first city name) and stop it again when they leave. The
// delegate is held weakly, so a screen that dies is simply never called.
//
// The shared instance lives while the application does: it is released with the
// platform::Application (so each test starts with a fresh one, and nothing outlives main()).
class LocationManager {
public:
    static LocationManager& shareLocationManger();  // the spelling is kept on purpose
    // Drops the shared instance now (the next call makes a new one).
    static void resetShared();
    static bool hasShared();

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    platform::LocationService& locationService() { return *m_locationService; }
    platform::GeoCodeSearch& codeSearch() { return *m_codeSearch; }
    platform::PoiSearch& poiSearch() { return *m_poiSearch; }

    std::shared_ptr<LocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    // Clears the delegate only when it is this one (a screen leaving must not cut off the next).
    void clearDelegate(const LocationManagerDelegate* delegate);

    // The last fix, if any arrived since the instance was made.
    std::optional<platform::Coordinate> lastLocation() const { return m_last; }

    // Asks for the address of a coordinate (called after each fix).
    void reverseGeoCode(const platform::Coordinate& coordinate);
    // Asks for the position of an address, with the text as address and city; the answer is
    // not passed on.
    void geoCode(const QString& text);
    // In-city search for a keyword, first page of up to 50 places.
    void poiSearch(const QString& city, const QString& keyword);

private:
    void didUpdate(const platform::Coordinate& c);
    void didFail(const platform::LocationError& e);
    void onReverse(const platform::ReverseGeoCodeResult& r, int error);
    void onPoi(const platform::PoiResult& r, int error);

    std::unique_ptr<platform::LocationService> m_locationService;
    std::unique_ptr<platform::GeoCodeSearch> m_codeSearch;
    std::unique_ptr<platform::PoiSearch> m_poiSearch;
    std::weak_ptr<LocationManagerDelegate> m_delegate;
    std::optional<platform::Coordinate> m_last;
};

}  // namespace property
