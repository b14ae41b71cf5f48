#include "property/detail/BuildingNewsItem.h"

#include "platform/core/Config.h"
#include "property/PictureAddress.h"
#include "support/Values.h"

#include <QUrl>

namespace property {

namespace {
QString text(const QJsonValue& v)
{
    if (v.isString()) return v.toString().trimmed().isEmpty() ? QString() : v.toString();
    if (v.isDouble() || v.isBool()) return support::Values::describe(v);
    return {};
}
}  // namespace

BuildingNewsItem BuildingNewsItem::fromJson(const QJsonObject& r)
{
    BuildingNewsItem item;
    item.nid = text(r.value("nid")).trimmed();
    item.ntitle = text(r.value("ntitle"));
    item.ncontent = text(r.value("ncontent"));
    item.npublishedtime = text(r.value("npublishedtime"));
    item.nimg = text(r.value("nimg")).trimmed();
    return item;
}

QString BuildingNewsItem::pictureUrl() const { return nimg.isEmpty() ? QString() : pictureAddress(nimg); }

QString BuildingNewsItem::pageUrl(const QString& nid)
{
    QString host = platform::Config::current().imageHost();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host + QStringLiteral("/app/html/news.html?id=") + QString::fromLatin1(QUrl::toPercentEncoding(nid)) +
           QStringLiteral("&style=1");
}

}  // namespace property
