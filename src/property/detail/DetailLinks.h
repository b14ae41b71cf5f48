#pragma once

#include "platform/kits/ShareKit.h"
#include "property/detail/BuildingDetailRecord.h"

#include <QList>
#include <QString>

namespace property {

// The addresses the building detail opens or shares. Values from the server or the store go in
// as percent-encoded query values, so they can never add or change a parameter.
struct DetailLinks {
    // The configured host followed by a path ("/a"), without a doubled "/".
    static QString onHost(const QString& host, const QString& path);
    // The building link shared to others: ".../qorvagent/html/HouseDetail.html?sid=…&userID=…".
    // An empty shop code gives an empty userID.
    static QString shareLink(const QString& sid, const QString& markCode);
    // The floor-plan page of a house type.
    static QString houseTypePage(const QString& tid);
    // The page of one building news item.
    static QString newsPage(const QString& nid);

    // The targets every share offers, in this order.
    static QList<platform::ShareTarget> shareTargets();
    // The share of a building: title "维墨网--name", text and description the address, the link;
    // SMS "title link"; Sina Weibo "title address link" with the picture; no picture when the
    // opener gave none.
    static platform::ShareContent shareContent(const BuildingDetailRecord& record, const QString& sid,
                                               const QString& markCode, const QString& shareImage);
};

}  // namespace property
