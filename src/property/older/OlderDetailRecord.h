#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace property {

// One house type of a category's "housetypes", as the older screen's strip shows it.
struct OlderHouseType {
    QString hname;       // "未知" when missing
    QString tname;       // "未知" when empty
    QString area;        // "tarea" as a whole number
    QString pictureUrl;  // sized variant; empty: the default picture stays
    QString tid;         // opens the house-type page
};

// What the older building detail screen reads of a "home/housedetail" record.
struct OlderDetailRecord {
    QString hid;              // the house id, as text
    QString hname;
    QJsonValue rawCid;        // passed on to the car booking as received
    QJsonValue rawHid;
    QString brokernum;        // whole numbers
    QString intentioncustomer;
    QString commissionLine;   // "推荐成交可得佣金…,带看…元"
    QString customerCount;    // "3人"
    QString averageprice, openingdate, deliverydate, address, telephone;
    QString activityrule, sellingpoint;
    bool hasNews = false;
    QString nid, ntitle, ncontent, newsPictureUrl;
    QJsonArray categories;    // "housecategory"
    QString longitude, latitude;  // texts as received (BD-09)
    QStringList bannerPictures;   // full addresses of the building's pictures

    // The building has a position when its longitude text has at least 3 characters.
    bool hasLocation() const { return longitude.size() >= 3; }
    bool hasHouseTypes() const { return !categories.isEmpty(); }
    // The categories' captions ("tname", else "cname"), one per category, empty where it has none.
    QStringList categoryCaptions() const;
    // The house types of a category; an index outside the list gives none.
    std::vector<OlderHouseType> houseTypes(int category) const;
};

// Reads "data" of the answer; a missing or wrong-kind value gives its empty form.
OlderDetailRecord readOlderDetail(const QJsonObject& data);

// The rows of the screen's seven sections.
enum class OlderRow {
    Banner, Commission, RecommendedClients, Facts, Telephone, Rules,
    NoNews, NewsHeader, NewsItem, MoreNews,
    NoHouseTypes, CategoryButtons, HouseTypeStrip,
    NoLocation, Map, Route
};

struct OlderRowSpec {
    OlderRow kind;
    qreal height;      // points; the rules row measures its text (negative here)
    QString text;
    QString detail;
};

// No sections before the first answer; seven afterwards, the news, house-type and location
// sections in their "none" form when the record lacks them.
std::vector<std::vector<OlderRowSpec>> olderDetailSections(const OlderDetailRecord& record, bool answered);

// Clamps a chosen category to the categories there are (0 when there are none).
int clampedCategory(int index, int count);

}  // namespace property
