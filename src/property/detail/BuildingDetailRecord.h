#pragma once

#include "api/Answer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace property {

// One house type of a category: its floor-plan page and picture.
struct HouseTypeItem {
    QString tid;
    QString timg;
    QString typecode;
    QString tname;
    QString tarea;
    // "A户型 2室1厅1卫,89平米"
    QString caption() const;
    // The caption's words, which a wrap breaks only between: "A户型 ", "2室1厅1卫,", "89平米".
    QStringList captionParts() const;
};

struct HouseCategory {
    QString cname;  // an empty caption gets no button
    std::vector<HouseTypeItem> housetypes;
};

// The latest building news item.
struct BuildingNewsDigest {
    QString ntitle;
    QString ncontent;
    QString nimg;
    QString nid;
};

// The "data" of a "home/housedetail" answer, each value read on its own: a missing or null text is
// empty (the cells show "暂无"), a missing counter is "0", a wrong-kind value reads as missing, and
// one missing value never blanks the others.
struct BuildingDetailRecord {
    QString hid;                 // as text, for the recommend screens
    QJsonValue hidRaw;           // as received, for the news list and the car booking
    QString hname;
    QJsonValue hnameRaw;         // as received, for the recommended-clients list
    QJsonValue cid;              // as received, for the car booking
    QJsonObject activityRule;    // "Activityrule" whole, for the rules cell (empty when absent)
    QJsonValue commission;       // of the rule
    QJsonValue guidereward;      // of the rule
    QString velmocoupon;         // of the rule
    std::vector<HouseCategory> housecategory;
    QString latitude;            // coordinate texts; empty when the building has no position
    QString longitude;
    QStringList pictures;        // photo addresses as sent
    QString intentioncustomer;   // counters as text, "0" when missing
    QString brokernum;
    QString customernum;
    std::optional<BuildingNewsDigest> stnew;
    QString averageprice;
    QString openingdate;
    QString deliverydate;
    QString address;
    QString telephone;
    QString housesellingpoint;
    QJsonObject raw;             // the record as it arrived

    // The record of a good answer: "result" 1 and "data" an object. Anything else (no answer, a
    // refusal, "data" null or missing) is a bad answer.
    static std::optional<BuildingDetailRecord> fromAnswer(const api::Answer& answer);
    static BuildingDetailRecord fromData(const QJsonObject& data);

    // The carousel's list: the photos, then the intending clients and the brokers.
    QJsonArray carouselArray() const;
    // What the screen hands its cells: [commission, viewing reward, coupon] of the rule (null
    // where it has none), [average price, opening date, delivery date, address] and [news title,
    // summary, picture] (empty without news).
    QJsonArray infoArray() const;
    QJsonArray thArray() const;
    QJsonArray newsArray() const;
    // "5人"
    QString customNumText() const;
    // A position the map can show: both texts are numbers, the longitude text is at least three
    // characters (as the screen has always tested), and it is not the 0,0 of a record without one.
    bool hasLocation() const;
    bool hasNews() const { return stnew.has_value(); }
    bool hasHouseTypes() const { return !housecategory.empty(); }
};

}  // namespace property
