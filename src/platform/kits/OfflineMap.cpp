/*
 * Reads a city's map data from JSON and answers geocodes and place searches by scanning its lists
 * in memory. Nearness is measured with distanceMetres throughout, from the asked position to the
 * single point stored for a district, street or place. An empty city name marks a map without
 * data, for which contains, reverse and forward answer false.
 */
#include "platform/kits/OfflineMap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
Coordinate coordinateOf(const QJsonObject& o)
{
    return {o.value("latitude").toDouble(), o.value("longitude").toDouble()};
}

// A stable street number for a position, so the same fix always reads the same address.
int streetNumberFor(const Coordinate& c)
{
    // Rounds to a grid of 1/10000 degree, so fixes that round to the same grid point share a
    // number. Latitude 30 and longitude 120 give 300000 * 31 + 1200000 = 10500000.
    const auto k = qint64(std::llround(c.latitude * 1e4) * 31 + std::llround(c.longitude * 1e4));
    // The remainder of a negative k is negative; adding 299 and reducing again brings it to
    // 0..298, so the number is 1..299. For 10500000 the remainder is 17 and the number 18.
    return int((k % 299 + 299) % 299) + 1;
}
}  // namespace

// Malformed JSON or missing keys raise no error: they leave empty strings, zeros and empty lists.
OfflineMap OfflineMap::fromJson(const QByteArray& json)
{
    OfflineMap map;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    map.m_city = root.value("city").toString();
    const QJsonObject b = root.value("bounds").toObject();
    map.m_south = b.value("south").toDouble();
    map.m_north = b.value("north").toDouble();
    map.m_west = b.value("west").toDouble();
    map.m_east = b.value("east").toDouble();
    for (const QJsonValue& v : root.value("districts").toArray())
        map.m_districts.push_back({v.toObject().value("name").toString(), coordinateOf(v.toObject())});
    for (const QJsonValue& v : root.value("streets").toArray())
        map.m_streets.push_back({v.toObject().value("name").toString(), coordinateOf(v.toObject())});
    for (const QJsonValue& v : root.value("places").toArray()) {
        const QJsonObject o = v.toObject();
        Place p;
        p.keyword = o.value("keyword").toString();
        p.info.name = o.value("name").toString();
        p.info.address = o.value("address").toString();
        p.info.city = map.m_city;
        p.info.pt = coordinateOf(o);
        map.m_places.push_back(p);
    }
    return map;
}

const OfflineMap& OfflineMap::shipped()
{
    // Plain data without Qt objects, so holding it for the process is harmless.
    static const OfflineMap map = [] {
        QFile f(QStringLiteral(":/maps/places.json"));
        // If the resource cannot be opened, the process keeps an empty map.
        return f.open(QIODevice::ReadOnly) ? fromJson(f.readAll()) : OfflineMap();
    }();
    return map;
}

bool OfflineMap::contains(const Coordinate& c) const
{
    // The edges count as inside. Without the city check, a map with no data, its bounds all 0,
    // would contain the point 0, 0.
    return !m_city.isEmpty() && c.latitude >= m_south && c.latitude <= m_north && c.longitude >= m_west &&
           c.longitude <= m_east;
}

// Haversine formula on a sphere. Two points one degree of latitude apart on the same meridian come
// out at about 111195 metres.
double OfflineMap::distanceMetres(const Coordinate& a, const Coordinate& b)
{
    constexpr double kEarth = 6371000.0;
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    // Rounding can push the root just above 1, where asin would give NaN.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(h)));
}

static bool matches(const OfflineMap::Place& p, const QString& keyword)
{
    // An empty keyword has to be refused here, since contains() is true for an empty string.
    return !keyword.isEmpty() && (p.keyword == keyword || p.info.name.contains(keyword));
}

QList<PoiInfo> OfflineMap::nearby(const Coordinate& center, const QString& keyword, int radiusMetres) const
{
    std::vector<std::pair<double, PoiInfo>> found;
    for (const Place& p : m_places) {
        if (!matches(p, keyword)) continue;
        const double d = distanceMetres(center, p.info.pt);
        if (d <= radiusMetres) found.emplace_back(d, p.info);
    }
    // Compares distances only; the stable sort leaves places at equal distance in the data set's
    // order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PoiInfo> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

QList<PoiInfo> OfflineMap::inCity(const QString& city, const QString& keyword) const
{
    QList<PoiInfo> out;
    // A leading part of the city's name is enough, so "杭州" would find a map of "杭州市". The empty
    // name is refused first because startsWith() would accept it.
    if (city.isEmpty() || !(m_city == city || m_city.startsWith(city))) return out;
    for (const Place& p : m_places)
        if (matches(p, keyword)) out.push_back(p.info);
    return out;
}

// `result` must not be null, and is written only on success. District and street are those whose
// stored point is nearest, not those whose area holds the position.
bool OfflineMap::reverse(const Coordinate& c, ReverseGeoCodeResult* result) const
{
    if (!contains(c)) return false;
    auto nearest = [&](const QList<District>& list) {
        const District* best = nullptr;
        double bestD = 0;
        for (const District& d : list) {
            const double dist = distanceMetres(c, d.center);
            if (!best || dist < bestD) best = &d, bestD = dist;
        }
        return best ? best->name : QString();
    };
    ReverseGeoCodeResult r;
    r.location = c;
    r.city = m_city;
    r.district = nearest(m_districts);
    r.streetName = nearest(m_streets);
    r.streetNumber = QString::number(streetNumberFor(c)) + QStringLiteral("号");
    std::vector<std::pair<double, PoiInfo>> all;
    for (const Place& p : m_places) all.emplace_back(distanceMetres(c, p.info.pt), p.info);
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Up to five places, nearest first, however far away they are.
    for (size_t i = 0; i < all.size() && i < 5; ++i) r.poiList.push_back(all[i].second);
    *result = r;
    return true;
}

bool OfflineMap::forward(const QString& address, const QString& city, GeoCodeResult* result) const
{
    if (address.isEmpty() || m_city.isEmpty()) return false;
    if (!city.isEmpty() && !(m_city == city || m_city.startsWith(city))) return false;
    // Streets come first, so an address naming both a district and a street gets the street's more
    // exact point. Within a list the first name found in the address wins.
    for (const QList<District>* list : {&m_streets, &m_districts}) {
        for (const District& d : *list) {
            if (address.contains(d.name)) {
                *result = {d.center, address};
                return true;
            }
        }
    }
    // No street or district matched. An address that names the city, or is just the beginning of
    // its name, gets the middle of the bounds.
    if (address.contains(m_city) || m_city.startsWith(address)) {
        *result = {{(m_south + m_north) / 2, (m_west + m_east) / 2}, address};
        return true;
    }
    return false;
}

}  // namespace platform
