#pragma once

#include "platform/kits/GeoTypes.h"
#include "platform/kits/LocationService.h"

#include <QList>
#include <QString>

namespace property {

class LocationManager;

// What the shared location service tells its one receiver. Every callback is optional; the
// defaults do nothing.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // Each fix, as 32-bit floats (the reverse geocode that follows uses the exact doubles).
    virtual void locationManagerUpdateWithLatitude(LocationManager&, float /*latitude*/, float /*longitude*/) {}
    // A reverse-geocode answer: street name followed by street number.
    virtual void locationManagerAddress(LocationManager&, const QString& /*address*/) {}
    // A reverse-geocode answer: the city part of the address ("成都市").
    virtual void locationManagerCityName(LocationManager&, const QString& /*cityName*/) {}
    // The device could not be located.
    virtual void locationManagerError(LocationManager&, const platform::LocationError& /*error*/) {}
    // A reverse-geocode answer that found no address (a position outside the map's place data):
    // no city name will come for this fix, so a screen waiting for one ends as after a failed fix.
    virtual void locationManagerReverseFailed(LocationManager&, int /*error*/) {}
    // A reverse-geocode answer: the places around the position.
    virtual void locationManagerReverseAddressArray(LocationManager&, const QList<platform::PoiInfo>& /*places*/) {}
    // Any answer to a place search, failed ones included (then with what the kit gave, often none).
    virtual void locationManagerPoiSearchAddressArray(LocationManager&, const QList<platform::PoiInfo>& /*places*/) {}
};

}  // namespace property
