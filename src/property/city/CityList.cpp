/*
 * Builds the letter-grouped city table from a server list and searches it by name. fromData groups
 * the cities in one pass and then puts the letters in order; search and matchLocated walk the
 * finished groups, so their results depend on that order.
 */
#include "property/city/CityList.h"

#include "property/RecordValues.h"

#include <QJsonArray>
#include <algorithm>

namespace property {

CityListItem CityListItem::fromJson(const QJsonObject& o)
{
    return CityListItem{textOf(o.value("cityid")), textOf(o.value("cityname")), textOf(o.value("LetterOrder"))};
}

std::optional<CityGroups> CityGroups::fromData(const QJsonValue& data)
{
    if (!data.isArray() || data.toArray().isEmpty())
        return std::nullopt;
    // The position of a letter here is the position of its group in byFirstSeen. For letters C, A,
    // C the groups are C with two cities, then A with one.
    QStringList order;
    std::vector<std::vector<CityListItem>> byFirstSeen;
    for (const QJsonValue& v : data.toArray()) {
        if (!v.isObject()) continue;
        CityListItem city = CityListItem::fromJson(v.toObject());
        const qsizetype at = order.indexOf(city.letter);
        if (at < 0) {
            order << city.letter;
            byFirstSeen.push_back({std::move(city)});
        } else {
            byFirstSeen[size_t(at)].push_back(std::move(city));
        }
    }
    CityGroups out;
    out.letters = order;
    // Sorts the copy alone: the loop below still needs the first-seen order to find each group.
    // Cities without a letter share the empty one, which sorts first.
    std::sort(out.letters.begin(), out.letters.end());  // plain, case-sensitive text order
    for (const QString& letter : out.letters) out.groups.push_back(byFirstSeen[size_t(order.indexOf(letter))]);
    return out;
}

std::vector<CityListItem> CityGroups::search(const QString& text) const
{
    std::vector<CityListItem> out;
    if (text.isEmpty()) return out;
    for (const auto& group : groups)
        for (const CityListItem& city : group)
            if (city.cityname.contains(text)) out.push_back(city);
    return out;
}

std::optional<CityListItem> CityGroups::matchLocated(const QString& locatedName) const
{
    // Every text contains the empty text; an unknown location must not pick a city.
    if (locatedName.isEmpty()) return std::nullopt;
    std::optional<CityListItem> found;
    for (const auto& group : groups) {
        for (const CityListItem& city : group) {
            // The listed name must contain the located one, so "成都" finds "成都市" but not the
            // reverse. The break leaves just this group, so a later group can still replace the
            // match.
            if (city.cityname.contains(locatedName)) {
                found = city;
                break;
            }
        }
    }
    return found;
}

}  // namespace property
