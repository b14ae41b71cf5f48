#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace property {

// One property of a "home/houselist" answer, read once when the page arrives. Every list of
// properties (the home feed, the pickers, the shop page) keeps these rather than the raw object.
// A missing, null or wrong-kind value reads as empty text, 0 or false; nothing here fails.
struct HouseListItem {
    QString sid;           // building id: detail screen, shop toggle, recommendation
    QString houseid;       // house id ("hid") for the recommend-clients screen
    QString housename;
    QString area;          // district name
    QString price;         // average price per m² as sent; see hasPrice()
    QJsonValue pricenew;   // highest commission as sent: below 1 a rate, else yuan
    QString imgurl;        // a path on the image host or a full address
    bool isnew = false;
    // In the broker's shop. A record without "iscollected" (or without "sid") reads as not
    // collected rather than failing the whole page.
    bool iscollected = false;
    QString recommendnum;
    double expdate = 0;    // offer deadline, seconds since 1970 (0 when missing)
    QString expdatetime;   // the same deadline as text, "yyyy-MM-dd..."
    QJsonObject raw;       // the record as it arrived

    static HouseListItem fromJson(const QJsonObject& object);
    // The records of a page's "item" list; elements that are not objects are skipped.
    static std::vector<HouseListItem> listFrom(const QJsonArray& items);

    // The collected flag as the shop toggle sends and stores it.
    QString iscollectedText() const { return iscollected ? QStringLiteral("1") : QStringLiteral("0"); }
    // A price above 0 is fixed; 0, negative, missing or empty is not yet fixed.
    bool hasPrice() const;
};

}  // namespace property
