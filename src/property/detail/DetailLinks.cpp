/*
 * Builds the web addresses for a building, its house types and its news, and the content of a
 * share. Each page address passes its values through query() and is joined to a configured host by
 * onHost(). shareContent() takes its link from shareLink(), fills the general fields first and
 * then gives SMS and Sina Weibo texts of their own.
 */
#include "property/detail/DetailLinks.h"

#include "platform/core/Config.h"

#include <QUrl>

namespace property {

namespace {
// Percent-encoded output is pure ASCII, so the Latin-1 conversion loses nothing; "a&b=c" becomes
// "a%26b%3Dc" and stays one value.
QString query(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
}  // namespace

QString DetailLinks::onHost(const QString& host, const QString& path)
{
    // Works on a copy and drops every trailing slash, so "h//" and "/a" give "h/a". The path has
    // to bring its own leading slash; an empty host gives the path alone.
    QString h = host;
    while (h.endsWith(u'/')) h.chop(1);
    return h + path;
}

QString DetailLinks::shareLink(const QString& sid, const QString& markCode)
{
    return onHost(platform::Config::current().apiHost(),
                  QStringLiteral("/qorvagent/html/HouseDetail.html?sid=") + query(sid) + QStringLiteral("&userID=") +
                      query(markCode));
}

QString DetailLinks::houseTypePage(const QString& tid)
{
    return onHost(platform::Config::current().apiHost(),
                  QStringLiteral("/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=") + query(tid) +
                      QStringLiteral("&style=1"));
}

QString DetailLinks::newsPage(const QString& nid)
{
    // News pages live on the image host, unlike the building and house type pages, which use the
    // API host.
    return onHost(platform::Config::current().imageHost(),
                  QStringLiteral("/app/html/news.html?id=") + query(nid) + QStringLiteral("&style=1"));
}

QList<platform::ShareTarget> DetailLinks::shareTargets()
{
    using T = platform::ShareTarget;
    return {T::SinaWeibo, T::QZone, T::SMS, T::WeChatSession, T::WeChatTimeline, T::QQ};
}

platform::ShareContent DetailLinks::shareContent(const BuildingDetailRecord& record, const QString& sid,
                                                 const QString& markCode, const QString& shareImage)
{
    using platform::ShareTarget;
    const QString link = shareLink(sid, markCode);
    const QString title = QStringLiteral("维墨网--") + record.hname;
    platform::ShareContent c;
    c.text = record.address;
    c.defaultText = QString();
    // Left unset without a picture, which the Weibo part below tests before it copies the image.
    if (!shareImage.isEmpty()) c.image = QUrl(shareImage);
    c.title = title;
    c.url = QUrl(link);
    c.description = record.address;
    c.mediaType = platform::ShareMediaType::News;
    // These two texts carry the link within them, since the general text holds only the address.
    c.units[ShareTarget::SMS].text = title + u' ' + link;
    auto& weibo = c.units[ShareTarget::SinaWeibo];
    weibo.text = title + u' ' + record.address + u' ' + link;
    if (c.image) weibo.image = c.image;
    return c;
}

}  // namespace property
