/*
 * Works out the navigation bar's city title and message badge from plain values, and keeps no
 * state between calls.
 */
#include "property/feed/FeedLogic.h"

#include "property/PropertyTexts.h"
#include "support/Values.h"

namespace property {

FeedLogic::CityTitle FeedLogic::cityTitle(const QString& storedCityName)
{
    if (storedCityName.isEmpty()) return CityTitle{QString::fromUtf8(texts::kDefaultCity), 126};
    // The arrow moves 10.5 points per character: two characters give 111, four give 132.
    return CityTitle{storedCityName, qreal(storedCityName.size()) * 10.5 + 90};
}

std::optional<QString> FeedLogic::newMessageBadge(const api::Answer& answer)
{
    using support::Values;
    if (!answer || Values::intValue(answer->value("errcode")) != 0) return std::nullopt;
    const qint64 count = Values::intValue(answer->value("data"));
    if (count < 1) return std::nullopt;
    return Values::formatShortest(double(count));
}

}  // namespace property
