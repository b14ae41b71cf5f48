#pragma once

#include "platform/kits/GeoTypes.h"

#include <QList>
#include <QString>

namespace platform {

// The demo city's map data shipped with the app (resources/maps/places.json): its bounds,
// districts, streets and places by keyword. The map kit stand-in answers geocodes and place
// searches from it; nothing here goes to the network.
class OfflineMap {
public:
    struct District {
        QString name;
        Coordinate center;
    };
    struct Place {
        QString keyword;
        PoiInfo info;
    };

    // The shipped data set, read once.
    static const OfflineMap& shipped();
    // A data set from JSON text (tests build small ones).
    static OfflineMap fromJson(const QByteArray& json);

    QString city() const { return m_city; }
    bool contains(const Coordinate& c) const;
    const QList<District>& districts() const { return m_districts; }
    const QList<Place>& places() const { return m_places; }

    // Places of a keyword (an exact category, or contained in the place's name) within radius
    // metres of the centre, nearest first.
    QList<PoiInfo> nearby(const Coordinate& center, const QString& keyword, int radiusMetres) const;
    // Places of a keyword in a city, in the data set's order; nothing for another city.
    QList<PoiInfo> inCity(const QString& city, const QString& keyword) const;
    // The address of a position inside the city; false outside it.
    bool reverse(const Coordinate& c, ReverseGeoCodeResult* result) const;
    // The position of an address: the city, a district or a street named in it; false otherwise.
    bool forward(const QString& address, const QString& city, GeoCodeResult* result) const;

    // Great-circle distance in metres.
    static double distanceMetres(const Coordinate& a, const Coordinate& b);

private:
    QString m_city;
    double m_south = 0, m_north = 0, m_west = 0, m_east = 0;
    QList<District> m_districts;
    QList<District> m_streets;
    QList<Place> m_places;
};

}  // namespace platform
