#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace property {

// One city of the "home/citylist" answer.
struct CityListItem {
    QString cityid;     // stored under "lcityid" when chosen
    QString cityname;   // shown, searched, matched against the located city
    QString letter;     // "LetterOrder": the group the city is listed under

    static CityListItem fromJson(const QJsonObject& object);
};

// The cities grouped under their letters, letters in plain ascending order, each group in answer
// order. What the picker shows and how it finds a city, without widgets.
struct CityGroups {
    QStringList letters;
    std::vector<std::vector<CityListItem>> groups;

    bool isEmpty() const { return groups.empty(); }
    // The groups of an answer's "data"; nothing when it is null, not a list or an empty list
    // (the picker then keeps what it shows).
    static std::optional<CityGroups> fromData(const QJsonValue& data);
    // Every city whose name contains the text, in table order. An empty text matches nothing.
    std::vector<CityListItem> search(const QString& text) const;
    // The city for the located name: in each group the first whose name contains it; a later
    // group's match wins. An empty located name matches nothing.
    std::optional<CityListItem> matchLocated(const QString& locatedName) const;
};

}  // namespace property
