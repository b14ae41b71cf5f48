#pragma once

#include "property/HouseListItem.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace property {

// The two card rows that show one property of a "home/houselist" answer: the plain row of the
// recommending picker and the shop page, and the distribution picker's row with its star. They
// differ only in the deadline line.
enum class PropertyRowStyle { Plain, Star };

// Everything a card row shows, read from one record.
struct PropertyRowText {
    QString sid;         // the building's id as text; empty when the record has none
    QString title;       // "housename"
    QString detail;      // "[area]price元/平米", or "[area]待定" while the price is not fixed
    QString money;       // the commission
    QString deadline;    // "截止日期 …" (plain) or "截止时间:…" (star)
    QString pictureUrl;  // the sized variant to load; empty: the default picture stays
    bool collected = false;  // the star: in the broker's shop
};

PropertyRowText propertyRowText(const HouseListItem& item, PropertyRowStyle style);

// The deadline of "expdate" (seconds since 1970) as the local "yyyy-MM-dd HH:mm"; "暂无" for a
// negative, missing, null or non-numeric value.
QString deadlineText(const QJsonValue& expdate);
// The date part (first 10 characters) of "expdatetime"; "暂无" when the text is shorter.
QString deadlineDateText(const QJsonValue& expdatetime);

}  // namespace property
