/*
 * Builds the request fields for the different client lists. Each factory fills in what its list
 * needs and leaves the rest at the defaults; fields() alone maps the members to the request's
 * names. key() and filterFields() are derived from fields(), so a field added there reaches both.
 */
#include "clients/ClientListQuery.h"

#include "clients/ClientValues.h"

#include <QJsonDocument>

namespace clients {

ClientListQuery ClientListQuery::book(bool recommended, const ClientStatus::Filter& filter)
{
    ClientListQuery q;
    q.recommended = recommended ? QStringLiteral("1") : QStringLiteral("0");
    // The fixed values equal the defaults of ClientStatus::Filter, so with an unset filter the two
    // segments differ only in "recommended".
    q.statusfilter = recommended ? filter.statusfilter : QStringLiteral("0");
    q.iscommission = recommended ? filter.iscommission : QStringLiteral("2");
    q.isguide = QStringLiteral("2");
    return q;
}

ClientListQuery ClientListQuery::toRecommend(const QString& hid, const QString& search)
{
    ClientListQuery q;
    q.hid = hid;
    q.recommended = QStringLiteral("0");
    q.cnamelike = search;
    return q;
}

ClientListQuery ClientListQuery::recommendedTo(const QString& hid)
{
    ClientListQuery q;
    q.hid = hid;
    q.recommended = QStringLiteral("1");
    return q;
}

ClientListQuery ClientListQuery::carPicker(const QString& hid, const QString& search)
{
    ClientListQuery q;
    q.hid = hid;
    q.recommended = QStringLiteral("3");
    q.cnamelike = search;
    return q;
}

QJsonObject ClientListQuery::fields(int page) const
{
    QJsonObject f;
    f.insert(QStringLiteral("hid"), hid);
    f.insert(QStringLiteral("recommended"), recommended);
    f.insert(QStringLiteral("cnamelike"), cnamelike);
    f.insert(QStringLiteral("statusfilter"), statusfilter);
    // These two are left out when empty, whereas "hid" and "cnamelike" are sent even as empty
    // texts.
    if (!iscommission.isEmpty()) f.insert(QStringLiteral("iscommission"), iscommission);
    if (!isguide.isEmpty()) f.insert(QStringLiteral("isguide"), isguide);
    f.insert(QStringLiteral("sort"), sort);
    f.insert(QStringLiteral("pageindex"), ClientValues::integerText(page));
    f.insert(QStringLiteral("pagesize"), ClientValues::integerText(kPageSize));
    return f;
}

QString ClientListQuery::key() const
{
    // The fixed page number makes the key the same for every page of a list. QJsonObject keeps its
    // keys sorted, so the text does not depend on the order of insertion.
    return QString::fromUtf8(QJsonDocument(fields(0)).toJson(QJsonDocument::Compact));
}

QMap<QString, QString> ClientListQuery::filterFields() const
{
    QMap<QString, QString> out;
    // The page passed here is immaterial, as both page fields are dropped below.
    const QJsonObject all = fields(1);
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key() != QLatin1String("pageindex") && it.key() != QLatin1String("pagesize"))
            out.insert(it.key(), it.value().toString());
    return out;
}

}  // namespace clients
