#pragma once

#include <QList>
#include <QString>

namespace platform {

// A position as the map kit reports it: BD-09 latitude and longitude in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

// The map kit's error codes for geocoding and place searches.
enum MapSearchError {
    MapSearchNoError = 0,
    MapSearchNotFound = 5,  // nothing matched
};

// One place of a search or of a reverse geocode's surroundings.
struct PoiInfo {
    QString name;
    QString address;
    QString city;
    Coordinate pt;
};

// What a reverse geocode answers.
struct ReverseGeoCodeResult {
    Coordinate location;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
    QList<PoiInfo> poiList;
};

struct GeoCodeResult {
    Coordinate location;
    QString address;
};

struct PoiResult {
    int totalPoiNum = 0;
    int pageIndex = 1;
    QList<PoiInfo> poiInfoList;
};

}  // namespace platform
