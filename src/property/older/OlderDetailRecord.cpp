/*
 * Turns the JSON of a building into display-ready texts and then into the table rows of the detail
 * screen. readOlderDetail fills the record once, substituting empty forms for missing parts, and
 * olderDetailSections reads only that record to choose the rows. House types stay as JSON in
 * categories and are converted by houseTypes when a category is asked for. clampedCategory keeps a
 * chosen index valid when a new record has fewer categories.
 */
#include "property/older/OlderDetailRecord.h"

#include "property/CommissionText.h"
#include "property/PictureAddress.h"
#include "property/RecordValues.h"
#include "property/older/OlderDetailTexts.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <algorithm>

namespace property {

namespace olderTexts = older::texts;
using support::ValidateHelper;
using support::Values;

namespace {

QString text(const QJsonObject& o, const char* key)
{
    return textOf(o.value(QLatin1String(key)));
}

// The value becomes an integer before it is formatted, so counts and areas show no fraction.
QString wholeNumber(const QJsonValue& v)
{
    return Values::formatShortest(double(Values::intValue(v)));
}

// The commission of a closed deal: a rate as a percentage with two decimals, an amount in yuan
// with two decimals.
QString commissionText(const QJsonValue& v)
{
    // No commission at all reads "0元", as the empty record shows it.
    if (textOf(v).isEmpty()) return QStringLiteral("0") + olderTexts::kYuan;
    // The rate has to be split off before the last line, which would put 元 behind it.
    if (CommissionText::isRate(v)) return CommissionText::percent(v, 2);
    return ValidateHelper::judgeisNSStringNull(v, 2) + olderTexts::kYuan;
}

}  // namespace

OlderDetailRecord readOlderDetail(const QJsonObject& data)
{
    OlderDetailRecord r;
    r.hid = text(data, "hid");
    r.hname = text(data, "hname");
    // Kept beside the text form because text no longer tells whether the id arrived as a number or
    // a string.
    r.rawHid = data.value(QStringLiteral("hid"));
    r.rawCid = data.value(QStringLiteral("cid"));
    r.brokernum = wholeNumber(data.value(QStringLiteral("brokernum")));
    r.intentioncustomer = wholeNumber(data.value(QStringLiteral("intentioncustomer")));
    r.customerCount = olderTexts::kPeople.arg(wholeNumber(data.value(QStringLiteral("customernum"))));
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls, a percent sign in the commission text followed by a digit could be taken for a
    // placeholder.
    r.commissionLine = olderTexts::kCommissionLine.arg(
        commissionText(data.value(QStringLiteral("commission"))),
        ValidateHelper::judgeisNSStringNull(data.value(QStringLiteral("guidereward")), 2));
    r.averageprice = text(data, "averageprice");
    r.openingdate = text(data, "openingdate");
    r.deliverydate = text(data, "deliverydate");
    r.address = text(data, "address");
    r.telephone = text(data, "telephone");
    // The rules text sits at the top level of the record; the live screen reads the rule object.
    r.activityrule = text(data, "activityrule");
    r.sellingpoint = text(data, "housesellingpoint");

    const QJsonValue news = data.value(QStringLiteral("stnew"));
    // An empty object counts as no news, so hasNews stays false and the section shrinks to its
    // single "none" row.
    if (news.isObject() && !news.toObject().isEmpty()) {
        const QJsonObject n = news.toObject();
        r.hasNews = true;
        r.nid = text(n, "nid");
        r.ntitle = text(n, "ntitle");
        r.ncontent = text(n, "ncontent");
        r.newsPictureUrl = pictureAddress(text(n, "nimg"));
    }
    // Any other kind leaves the array empty, which hasHouseTypes reports as no house types.
    const QJsonValue categories = data.value(QStringLiteral("housecategory"));
    if (categories.isArray()) r.categories = categories.toArray();

    // Without a coordinate object both texts stay empty, so hasLocation is false and the map row
    // is left out.
    const QJsonValue coordinate = data.value(QStringLiteral("coordinate"));
    if (coordinate.isObject()) {
        r.longitude = text(coordinate.toObject(), "longitude");
        r.latitude = text(coordinate.toObject(), "latitude");
    }
    const QJsonValue pictures = data.value(QStringLiteral("pictures"));
    if (pictures.isArray())
        for (const QJsonValue& p : pictures.toArray()) {
            // Pictures without an address are dropped, so a position in bannerPictures can differ
            // from the one in "pictures": if the second of three is empty, the third moves to
            // index 1.
            const QString address = pictureAddress(textOf(p));
            if (!address.isEmpty()) r.bannerPictures.append(address);
        }
    return r;
}

QStringList OlderDetailRecord::categoryCaptions() const
{
    QStringList captions;
    // A caption is appended even when empty, because its position is the index that houseTypes
    // expects.
    for (const QJsonValue& c : categories) {
        const QJsonObject o = c.toObject();
        QString caption = text(o, "tname");
        if (caption.isEmpty()) caption = text(o, "cname");
        captions.append(caption);
    }
    return captions;
}

std::vector<OlderHouseType> OlderDetailRecord::houseTypes(int category) const
{
    std::vector<OlderHouseType> items;
    // With no categories size() is 0, so this test also turns away index 0.
    if (category < 0 || category >= categories.size()) return items;
    const QJsonValue list = categories.at(category).toObject().value(QStringLiteral("housetypes"));
    if (!list.isArray()) return items;
    // An entry that is no object reads as an empty one and still takes a place in the strip, with
    // 未知 for both names.
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject o = v.toObject();
        OlderHouseType h;
        const QString hname = text(o, "hname");
        h.hname = hname.isEmpty() ? olderTexts::kUnknown : hname;
        const QString tname = text(o, "tname");
        h.tname = tname.isEmpty() ? olderTexts::kUnknown : tname;
        h.area = wholeNumber(o.value(QStringLiteral("tarea")));
        h.pictureUrl = pictureAddress(text(o, "timg"), 6);
        h.tid = text(o, "tid");
        items.push_back(h);
    }
    return items;
}

int clampedCategory(int index, int count)
{
    // std::clamp is undefined when its upper bound is below its lower one, as 0 and -1 would be
    // for an empty list. With count 3, index 5 gives 2 and index -1 gives 0.
    if (count <= 0) return 0;
    return std::clamp(index, 0, count - 1);
}

// A section's position is the same for every answered record; only the rows inside it vary. Fixed
// heights must match the frames in the cells: the banner row's 161 points hold a banner of 120 and
// labels ending at 156, and the facts row's 123 hold an address ending at 120.
std::vector<std::vector<OlderRowSpec>> olderDetailSections(const OlderDetailRecord& r, bool answered)
{
    std::vector<std::vector<OlderRowSpec>> s;
    if (!answered) return s;
    s.push_back({{OlderRow::Banner, 161, {}, {}}});
    s.push_back({{OlderRow::Commission, 67, r.commissionLine, {}},
                 {OlderRow::RecommendedClients, 44, olderTexts::kMyClients, r.customerCount}});
    s.push_back({{OlderRow::Facts, 123, {}, {}}, {OlderRow::Telephone, 44, olderTexts::kTelephone, r.telephone}});
    s.push_back({{OlderRow::Rules, -1, {}, {}}});
    if (r.hasNews)
        s.push_back({{OlderRow::NewsHeader, 44, olderTexts::kLatestNews, {}},
                     {OlderRow::NewsItem, 91, r.ntitle, r.ncontent},
                     {OlderRow::MoreNews, 44, olderTexts::kMoreNews, {}}});
    else
        s.push_back({{OlderRow::NoNews, 44, olderTexts::kNoNews, {}}});
    // Only the category list is tested. A category without house types of its own still gets both
    // rows, with an empty strip.
    if (r.hasHouseTypes())
        s.push_back({{OlderRow::CategoryButtons, 44, {}, {}}, {OlderRow::HouseTypeStrip, 152, {}, {}}});
    else
        s.push_back({{OlderRow::NoHouseTypes, 44, olderTexts::kNoHouseTypes, {}}});
    if (r.hasLocation())
        s.push_back({{OlderRow::Map, 170, {}, {}}, {OlderRow::Route, 44, olderTexts::kRoute, {}}});
    else
        s.push_back({{OlderRow::NoLocation, 44, olderTexts::kNoLocation, {}}});
    return s;
}

}  // namespace property
