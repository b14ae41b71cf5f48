/*
 * Reads a client-list answer into rows and derives the texts and icon name each row shows.
 * ClientListPage::fromAnswer checks the answer's codes, then hands each object in "data" to
 * ClientListItem::fromJson. The display methods work from the parsed fields alone, chiefly the
 * latest stage and its change time, which monthKey also turns into the row's section.
 */
#include "clients/ClientListItem.h"

#include "clients/ClientValues.h"
#include "support/DataTypeManipulation.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QJsonArray>

namespace clients {

ClientListItem ClientListItem::fromJson(const QJsonObject& o)
{
    ClientListItem item;
    item.raw = o;
    item.cid = ClientValues::text(o, "cid");
    item.id = ClientValues::text(o, "id");
    item.name = ClientValues::text(o, "name");
    item.phone = ClientValues::text(o, "phone");
    item.sex = ClientValues::text(o, "sex");
    item.intention = ClientValues::text(o, "intention");
    item.createdtime = ClientValues::text(o, "createdtime");
    item.iscommission = ClientValues::integer(o, "iscommission");
    item.isverify = ClientValues::integer(o, "isverify");
    // Without an object here the stage keeps its zero values, which the methods below must cope
    // with: changeTimeText gives nothing and statusIconName gives "client_0", unless the
    // commission is settled.
    const QJsonValue latest = o.value(QLatin1String("lateststatus"));
    if (latest.isObject()) {
        const QJsonObject ls = latest.toObject();
        item.hasLatestStatus = true;
        item.lateststatus.status = ClientValues::integer(ls, "status");
        // The time is read as an amount (two decimals) and then as seconds.
        item.lateststatus.changetimeInt = support::Values::doubleValue(
            QJsonValue(support::ValidateHelper::judgeisNSStringNull(ls.value(QLatin1String("changetimeInt")), 2)));
        item.lateststatus.housename = ClientValues::text(ls, "housename");
    }
    return item;
}

QString ClientListItem::changeTimeText() const
{
    if (lateststatus.changetimeInt <= 1) return QString();
    return support::DataTypeManipulation::doubleConvertDate(lateststatus.changetimeInt,
                                                            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Unlike changeTimeText this has no test for a missing time, so each row gets a month and can be
// placed in a section.
QString ClientListItem::monthKey() const
{
    return support::DataTypeManipulation::doubleConvertDate(lateststatus.changetimeInt, QStringLiteral("yyyy-MM"));
}

QString ClientListItem::statusIconName() const
{
    // Tested first because settled commission outranks the stage: a client at status 5 shows
    // "client_8", not "client_5".
    if (iscommission == 1) return QStringLiteral("client_8");
    const qint64 status = lateststatus.status;
    if (status == 1) {
        if (isverify == 0) return QStringLiteral("client_9");
        // Only status 1 looks at isverify: 2 gives "she_2", while a client at status 3 gives
        // "client_3" whatever isverify holds.
        return QStringLiteral("she_") + ClientValues::integerText(isverify);
    }
    return QStringLiteral("client_") + ClientValues::integerText(status);
}

ClientListPage ClientListPage::fromAnswer(const std::optional<QJsonObject>& answer)
{
    ClientListPage page;
    if (!answer) return page;
    const QJsonObject& a = *answer;
    if (ClientValues::integer(a, "result") != 1 || ClientValues::integer(a, "errcode") != 0) {
        page.kind = Kind::Refused;
        page.message = ClientValues::text(a, "message");
        return page;
    }
    const QJsonValue data = a.value(QLatin1String("data"));
    // Null or missing "data" passes both branches and ends as Rows with no rows, an empty page and
    // not a failure.
    if (data.isArray()) {
        for (const QJsonValue& v : data.toArray())
            if (v.isObject()) page.rows.push_back(ClientListItem::fromJson(v.toObject()));
    } else if (!data.isNull() && !data.isUndefined()) {
        // Returned with the default kind, Failed.
        return page;  // neither a list nor null: no usable answer
    }
    page.kind = Kind::Rows;
    return page;
}

}  // namespace clients
