/*
 * Turns a building detail answer into a typed record, and the record into the small arrays the
 * screen's cells read by position. fromAnswer() rejects an answer as a whole, while fromData()
 * takes any object and reads its values one by one. Coordinates stay texts in the record;
 * hasLocation() parses them to decide whether they are usable.
 */
#include "property/detail/BuildingDetailRecord.h"

#include "property/RecordValues.h"
#include "support/Values.h"

#include <charconv>
#include <cmath>

namespace property {

namespace {

// Reads a number only if the whole trimmed text is one: " +39.9 " gives 39.9, "39.9N" gives
// nothing. std::from_chars ignores the locale but does not accept a leading plus, which is why
// that is skipped first.
std::optional<double> number(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) return std::nullopt;
    double value = 0;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, last, value);
    // from_chars also reads "inf" and "nan", so the finite test has to follow it.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QString HouseTypeItem::caption() const { return captionParts().join(QString()); }

QStringList HouseTypeItem::captionParts() const
{
    // Each part carries its own separator, so caption() can join them with nothing in between.
    return {typecode + u' ', tname + u',', tarea + QStringLiteral("平米")};
}

BuildingDetailRecord BuildingDetailRecord::fromData(const QJsonObject& d)
{
    BuildingDetailRecord r;
    r.raw = d;
    r.hidRaw = d.value("hid");
    r.hid = textOf(r.hidRaw);
    r.hnameRaw = d.value("hname");
    r.hname = textOf(r.hnameRaw);
    r.cid = d.value("cid");

    const QJsonValue rule = d.value("Activityrule");
    if (rule.isObject()) {
        r.activityRule = rule.toObject();
        r.commission = r.activityRule.value("commission");
        r.guidereward = r.activityRule.value("guidereward");
        r.velmocoupon = textOf(r.activityRule.value("velmocoupon"));
    } else {
        // A default QJsonValue is null, not undefined. Setting Undefined makes a missing rule look
        // like a rule without these keys.
        r.commission = QJsonValue(QJsonValue::Undefined);
        r.guidereward = QJsonValue(QJsonValue::Undefined);
    }

    // toArray() gives an empty array for a missing or wrong-kind value, so the loop does not run.
    // A category without house types is still kept.
    for (const QJsonValue& c : d.value("housecategory").toArray()) {
        if (!c.isObject()) continue;
        const QJsonObject category = c.toObject();
        HouseCategory hc;
        hc.cname = textOf(category.value("cname"));
        for (const QJsonValue& t : category.value("housetypes").toArray()) {
            if (!t.isObject()) continue;
            const QJsonObject type = t.toObject();
            hc.housetypes.push_back(HouseTypeItem{textOf(type.value("tid")), textOf(type.value("timg")),
                                                  textOf(type.value("typecode")), textOf(type.value("tname")),
                                                  textOf(type.value("tarea"))});
        }
        r.housecategory.push_back(std::move(hc));
    }

    const QJsonObject coordinate = d.value("coordinate").toObject();
    r.latitude = textOf(coordinate.value("latitude"));
    r.longitude = textOf(coordinate.value("longitude"));

    for (const QJsonValue& p : d.value("pictures").toArray()) {
        const QString path = textOf(p);
        if (!path.isEmpty()) r.pictures << path;
    }
    r.intentioncustomer = textOr(d.value("intentioncustomer"), QStringLiteral("0"));
    r.brokernum = textOr(d.value("brokernum"), QStringLiteral("0"));
    r.customernum = textOr(d.value("customernum"), QStringLiteral("0"));

    const QJsonValue news = d.value("stnew");
    // An empty object counts as no news, so stnew stays unset and hasNews() is false.
    if (news.isObject() && !news.toObject().isEmpty()) {
        const QJsonObject n = news.toObject();
        r.stnew = BuildingNewsDigest{textOf(n.value("ntitle")), textOf(n.value("ncontent")), textOf(n.value("nimg")),
                                     textOf(n.value("nid"))};
    }

    r.averageprice = textOf(d.value("averageprice"));
    r.openingdate = textOf(d.value("openingdate"));
    r.deliverydate = textOf(d.value("deliverydate"));
    r.address = textOf(d.value("address"));
    r.telephone = textOf(d.value("telephone"));
    r.housesellingpoint = textOf(d.value("housesellingpoint"));
    return r;
}

std::optional<BuildingDetailRecord> BuildingDetailRecord::fromAnswer(const api::Answer& answer)
{
    if (!answer) return std::nullopt;
    if (support::Values::intValue(answer->value("result")) != 1) return std::nullopt;
    const QJsonValue data = answer->value("data");
    if (!data.isObject()) return std::nullopt;
    return fromData(data.toObject());
}

// The two counters come last, so their index depends on the photos: with 3 photos they are items 3
// and 4.
QJsonArray BuildingDetailRecord::carouselArray() const
{
    QJsonArray out;
    for (const QString& p : pictures) out.append(p);
    out.append(intentioncustomer);
    out.append(brokernum);
    return out;
}

QJsonArray BuildingDetailRecord::infoArray() const
{
    // An absent value becomes null, which keeps the three items at their fixed positions.
    auto valueOrNull = [](const QJsonValue& v) { return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v; };
    return {valueOrNull(commission), valueOrNull(guidereward), velmocoupon};
}

QJsonArray BuildingDetailRecord::thArray() const { return {averageprice, openingdate, deliverydate, address}; }

QJsonArray BuildingDetailRecord::newsArray() const
{
    if (!stnew) return {};
    return {stnew->ntitle, stnew->ncontent, stnew->nimg};
}

QString BuildingDetailRecord::customNumText() const { return customernum + QStringLiteral("人"); }

bool BuildingDetailRecord::hasLocation() const
{
    // Longitude "0" fails this length test; "0.0" passes it but is refused below if the latitude
    // is zero too. A single zero is a valid coordinate.
    if (longitude.size() < 3) return false;
    const auto lat = number(latitude);
    const auto lng = number(longitude);
    if (!lat || !lng) return false;
    return !(*lat == 0 && *lng == 0);
}

}  // namespace property
