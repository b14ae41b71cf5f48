/*
 * Turns the answer to a client-details request into a record and composes the texts shown from it.
 * fromAnswer sorts the answer into its outcomes first and calls fromJson only once "data" is known
 * to be an object. The text methods read nothing but the fields fromJson filled, so they also work
 * on a default record.
 */
#include "clients/ClientDetailRecord.h"

#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"

#include <QJsonArray>

namespace clients {

ClientDetailRecord ClientDetailRecord::fromJson(const QJsonObject& o)
{
    ClientDetailRecord r;
    r.raw = o;
    r.cid = ClientValues::text(o, "cid");
    r.name = ClientValues::text(o, "name");
    r.sex = ClientValues::text(o, "sex");
    r.phone = ClientValues::text(o, "phone");
    r.housetype = ClientValues::integer(o, "housetype");
    r.budgetmin = ClientValues::text(o, "budgetmin");
    r.budgetmax = ClientValues::text(o, "budgetmax");
    r.area = ClientValues::text(o, "area");
    // Kept twice: as text for recommendLeftText and as a number for the zero test in
    // canRecommendFurther.
    r.recommendleftText = ClientValues::text(o, "recommendleft");
    r.recommendleft = ClientValues::integer(o, "recommendleft");
    const QJsonValue recs = o.value(QLatin1String("recommendations"));
    if (recs.isArray()) {
        for (const QJsonValue& v : recs.toArray()) {
            // An entry that names no property is left out: its section would book the car for no
            // building.
            RecommendationItem item = RecommendationItem::fromJson(v.toObject());
            if (!item.sid.isEmpty()) r.recommendations.push_back(std::move(item));
        }
    }
    return r;
}

QString ClientDetailRecord::houseTypeText() const
{
    if (housetype == 9) return texts::houseTypeOther();
    if (housetype == 0) return texts::houseTypeAny();
    return ClientValues::integerText(housetype);
}

// Budget 100 and 200, housetype 3 and area 90 give "100-200万；3居室；90㎡"; housetype 0 reads "不限居室" in
// the middle. Empty fields leave their units standing.
QString ClientDetailRecord::wishesText() const
{
    return budgetmin + QLatin1Char('-') + budgetmax + QStringLiteral("万；") + houseTypeText() + QStringLiteral("居室；")
           + area + QStringLiteral("㎡");
}

QString ClientDetailRecord::recommendLeftText() const
{
    return QStringLiteral("剩余可推次数") + recommendleftText + QStringLiteral("次");
}

QString ClientDetailRecord::sexFlag() const
{
    return sex == QStringLiteral("男") ? QStringLiteral("1") : QStringLiteral("0");
}

ClientDetailAnswer ClientDetailAnswer::fromAnswer(const std::optional<QJsonObject>& answer)
{
    ClientDetailAnswer a;
    // The kind is still the default, Failed.
    if (!answer) return a;
    // Judged before "data", so a refusal that carries no data still shows the server's message
    // instead of counting as NoData.
    if (ClientValues::integer(*answer, "result") != 1 || ClientValues::integer(*answer, "errcode") != 0) {
        a.kind = Kind::Refused;
        a.message = ClientValues::text(*answer, "message");
        return a;
    }
    const QJsonValue data = answer->value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined()) {
        a.kind = Kind::NoData;
        return a;
    }
    // A list, text or number here stays Failed; fromJson needs an object.
    if (!data.isObject()) return a;
    a.kind = Kind::Record;
    a.record = ClientDetailRecord::fromJson(data.toObject());
    return a;
}

}  // namespace clients
