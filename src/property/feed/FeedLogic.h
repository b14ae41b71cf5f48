#pragma once

#include "api/Answer.h"

#include <QString>
#include <optional>

namespace property {

// What the home feed decides beside its rows, without widgets.
struct FeedLogic {
    // The navigation bar's city title: the stored city, or "成都市"; the drop-down arrow stands
    // after the name.
    struct CityTitle {
        QString text;
        qreal arrowX = 0;
    };
    static CityTitle cityTitle(const QString& storedCityName);

    // The message button's badge after a "home/getnewmsgno" answer: the count when "errcode" is 0
    // and "data" is at least 1; nothing (the badge stays as it is) otherwise.
    static std::optional<QString> newMessageBadge(const api::Answer& answer);

    // Row geometry: the narrow layout on screens up to 320 points wide.
    static bool narrowRows(qreal screenWidth) { return screenWidth <= 320; }
    static qreal rowHeight(qreal screenWidth) { return narrowRows(screenWidth) ? 186 : 212; }
};

}  // namespace property
