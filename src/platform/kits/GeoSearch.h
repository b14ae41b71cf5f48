#pragma once

#include "platform/kits/GeoTypes.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The map kit's geocoder: address of a position and position of an address, answered on the main
// thread (a later turn of the event loop) from the offline map data. Error code 0 is success,
// MapSearchNotFound when the data holds nothing for the request. Never answers after it is gone.
class GeoCodeSearch {
public:
    struct GeoCodeOption {
        QString address;
        QString city;
    };

    GeoCodeSearch();
    ~GeoCodeSearch();
    GeoCodeSearch(const GeoCodeSearch&) = delete;
    GeoCodeSearch& operator=(const GeoCodeSearch&) = delete;

    std::function<void(const ReverseGeoCodeResult&, int error)> onGetReverseGeoCodeResult;
    std::function<void(const GeoCodeResult&, int error)> onGetGeoCodeResult;

    // False when the request was refused (then no answer follows).
    bool reverseGeoCode(const Coordinate& location);
    bool geoCode(const GeoCodeOption& option);

    // What was asked last (tests read it back).
    std::optional<Coordinate> lastReverseRequest() const { return m_lastReverse; }
    std::optional<GeoCodeOption> lastGeoCodeRequest() const { return m_lastGeoCode; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<Coordinate> m_lastReverse;
    std::optional<GeoCodeOption> m_lastGeoCode;
};

// The map kit's place search: by keyword in a city, or around a location within a radius; pages
// count from 1. Answers like the geocoder.
class PoiSearch {
public:
    static constexpr int kDefaultRadius = 3000;  // metres

    struct CitySearchOption {
        QString city;
        QString keyword;
        int pageIndex = 1;
        int pageCapacity = 10;
    };
    struct NearbySearchOption {
        Coordinate location;
        QString keyword;
        int pageIndex = 1;
        int pageCapacity = 10;
        int radius = kDefaultRadius;
    };

    PoiSearch();
    ~PoiSearch();
    PoiSearch(const PoiSearch&) = delete;
    PoiSearch& operator=(const PoiSearch&) = delete;

    std::function<void(const PoiResult&, int error)> onGetPoiResult;

    bool poiSearchInCity(const CitySearchOption& option);
    bool poiSearchNearBy(const NearbySearchOption& option);

    std::optional<CitySearchOption> lastCityRequest() const { return m_lastCity; }
    std::optional<NearbySearchOption> lastNearbyRequest() const { return m_lastNearby; }

    // Test switches, for every search of the process: refuse requests (the kit's "send failed"),
    // or answer every search with this error and no places.
    static void setRefuseRequests(bool refuse);
    static void setForcedError(std::optional<int> error);
    // Answers are held until release() (to make them arrive out of order).
    static void setHoldAnswers(bool hold);
    static int heldCount();
    // Sends the held answer at index i (in the order asked).
    static void releaseHeld(int index);
    static void reset();

private:
    void answer(const QList<PoiInfo>& all, int pageIndex, int pageCapacity);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<CitySearchOption> m_lastCity;
    std::optional<NearbySearchOption> m_lastNearby;
};

}  // namespace platform
