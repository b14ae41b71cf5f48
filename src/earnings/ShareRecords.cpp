/*
 * Turns server records and stored broker values into plain texts, page addresses and share
 * contents. Values pass through the text() helpers first, and the share builders work on the
 * resulting structs. Each builder sets the common fields, the picture among them, before it adds
 * the units of single targets, because those copy from the common part. Hosts come from the
 * current configuration at each call, and Sharer::stored() reads the settings store anew, so
 * nothing is cached here.
 */
#include "earnings/ShareRecords.h"

#include "platform/core/Config.h"
#include "platform/views/ProgressHUD.h"
#include "property/PictureAddress.h"
#include "property/RecordValues.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"

#include <QLoggingCategory>
#include <QUrl>

// Info is the lowest level enabled by default. Both share outcomes are logged at that level, so a
// higher threshold would silence them.
Q_LOGGING_CATEGORY(lcShare, "qorv.earnings", QtInfoMsg)

namespace earnings {

using platform::ShareTarget;
using support::ValidateHelper;

namespace {

// A list or an object where a text belongs reads as empty, never as its printed form.
QString text(const QJsonValue& value) { return property::textOf(value); }
QString text(const QJsonObject& o, const char* key) { return text(o.value(QLatin1String(key))); }
QString stored(const char* key) { return text(ValidateHelper::readUserDefaultObjectValueForKey(QLatin1String(key))); }

// A server value put into an address is one query value, whatever it holds.
QString queryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// The host is taken by value because it is trimmed here. One ending in two slashes loses both, so
// a path starting with "/qorv" follows exactly one slash; an empty host leaves the path alone.
QString onHost(QString host, const QString& pathAndQuery)
{
    while (host.endsWith(u'/')) host.chop(1);
    return host + pathAndQuery;
}

std::optional<QUrl> imageOf(const QString& address)
{
    // No address gives no image at all, which a share content can tell from an image with an empty
    // address.
    if (address.isEmpty()) return std::nullopt;
    return QUrl(address);
}

// Nickname directly followed by the link: the SMS and Sina Weibo texts of every share here.
QString nicknameAndLink(const Sharer& sharer, const QString& link) { return sharer.nickname + link; }

// Call this after c.image is set: the Weibo unit copies the picture as it is at that moment, and
// would otherwise go without one.
void addSmsAndWeibo(platform::ShareContent& c, const Sharer& sharer, const QString& link)
{
    c.units[ShareTarget::SMS].text = nicknameAndLink(sharer, link);
    auto& weibo = c.units[ShareTarget::SinaWeibo];
    weibo.text = nicknameAndLink(sharer, link);
    weibo.image = c.image;
}

}  // namespace

QList<ShareTarget> shareTargets()
{
    return {ShareTarget::SinaWeibo, ShareTarget::QZone, ShareTarget::SMS, ShareTarget::WeChatSession,
            ShareTarget::WeChatTimeline, ShareTarget::QQ};
}

QString sharingType(ShareTarget target)
{
    // The numbers do not follow the order of shareTargets(): Sina Weibo stands first there but is
    // "2" here. With no default branch, a compiler can warn about a target added to the enum and
    // not handled.
    switch (target) {
    case ShareTarget::QQ: return QStringLiteral("1");
    case ShareTarget::SinaWeibo: return QStringLiteral("2");
    case ShareTarget::WeChatTimeline: return QStringLiteral("3");
    case ShareTarget::WeChatSession: return QStringLiteral("4");
    case ShareTarget::QZone: return QStringLiteral("5");
    case ShareTarget::SMS: return QStringLiteral("6");
    case ShareTarget::Any: break;
    }
    return {};
}

Sharer Sharer::stored()
{
    // The qualified name is needed: inside this member a plain stored would find Sharer::stored(),
    // which takes no key. The values fill the struct by position, so their order must match its
    // fields.
    return {earnings::stored("lnickname"), earnings::stored("declaration"), earnings::stored("headimg"),
            earnings::stored("markCode")};
}

ActivityRecord ActivityRecord::from(const QJsonObject& r)
{
    // Filled by position as well. All six fields are strings, so swapping two would still compile
    // and silently mix them up.
    return {text(r, "aid"), text(r, "hname"), text(r, "reward"), text(r, "img"), text(r, "sharingurl"),
            text(r, "pageviews")};
}

QString activityRowPicture(const QString& img) { return property::pictureAddress(img, 6); }

QString activityPicture(const QString& img) { return property::pictureAddress(img); }

QString pageViewsCaption() { return QStringLiteral("浏览量:"); }

platform::ShareContent activityRowShare(const ActivityRecord& record, const Sharer& sharer, const QString& websiteUrl)
{
    const QString link = record.sharingurl;
    platform::ShareContent c;
    // The row's share leads with the reward, where the detail's share leads with the broker's
    // declaration.
    c.text = record.reward;
    c.defaultText = QString();
    // The full picture, not the row's sized variant. It has to come before the units below, since
    // Weibo and QZone copy it.
    c.image = imageOf(activityPicture(record.img));
    c.title = record.hname + QStringLiteral("--维墨网");
    // The same link goes out twice: parsed as the content's address, and as sent in the SMS and
    // Weibo texts.
    c.url = QUrl(link);
    c.description = sharer.declaration;
    c.mediaType = platform::ShareMediaType::News;
    addSmsAndWeibo(c, sharer, link);
    auto& qzone = c.units[ShareTarget::QZone];
    qzone.title = c.title;
    qzone.url = QUrl(link);
    qzone.siteName = QStringLiteral("汀岚");
    qzone.sourceUrl = QUrl(websiteUrl);
    qzone.comment = record.reward;
    qzone.summary = record.reward;
    qzone.image = c.image;
    qzone.type = 4;
    qzone.playUrl = QString();
    qzone.nswb = 0;
    return c;
}

// Takes the single values the detail screen was given rather than a record. Unlike the row's share
// it adds no QZone unit, so only SMS and Weibo get fields of their own.
platform::ShareContent activityDetailShare(const QString& name, const QString& sharUrl, const QString& sharImage,
                                           const Sharer& sharer)
{
    platform::ShareContent c;
    c.text = sharer.declaration;
    c.image = imageOf(activityPicture(sharImage));
    c.title = name + QStringLiteral("--维墨网");
    c.url = QUrl(sharUrl);
    c.description = sharer.declaration;
    c.mediaType = platform::ShareMediaType::News;
    addSmsAndWeibo(c, sharer, sharUrl);
    return c;
}

bool handleShareResult(platform::ShareState state, const platform::ShareError& error)
{
    if (state == platform::ShareState::Fail) {
        platform::ProgressHUD::showErrorWithStatus(QStringLiteral("分享失败,请稍后重试!"));
        // The description is inserted last, so a "%1" inside it stays as it is. noquote() keeps
        // the logged text free of added quotation marks.
        qCInfo(lcShare).noquote() << QStringLiteral("分享失败,错误码:%1,错误描述:%2").arg(error.code).arg(error.description);
        return false;
    }
    if (state == platform::ShareState::Success) {
        qCInfo(lcShare).noquote() << QStringLiteral("分享成功");
        return true;
    }
    // Any other state ends here without message or log, so false means "not a success" rather than
    // "failed".
    return false;
}

QString activityDetailPage(const QString& aid)
{
    // The id is percent-encoded, so it cannot add or override a parameter: "7&style=2" becomes
    // "7%26style%3D2", and the real "&style=1" still follows it.
    return onHost(platform::Config::current().webHost(),
                  QStringLiteral("/qorv/html/share-detail.html?id=") + queryValue(aid) + QStringLiteral("&style=1"));
}

QString activityRulePage(const QString& aid)
{
    return onHost(platform::Config::current().webHost(), QStringLiteral("/qorv/html/share-rule.html?id=") + queryValue(aid));
}

QString shopLink(const QString& markCode, bool withStyle)
{
    // Shop pages are built on the API host, the activity pages above on the web host. For the code
    // "A 1" the address ends in "markcode=A%201&style=1", or in "markcode=A%201" without the
    // style.
    return onHost(platform::Config::current().apiHost(),
                  QStringLiteral("/qorvagent/html/SharingShop.html?markcode=") + queryValue(markCode) +
                      (withStyle ? QStringLiteral("&style=1") : QString()));
}

platform::ShareContent shopShare(const Sharer& sharer)
{
    const QString link = shopLink(sharer.markCode);
    platform::ShareContent c;
    c.text = sharer.declaration;
    c.defaultText = sharer.declaration;
    c.image = imageOf(sharer.headimg);
    c.title = sharer.nickname;
    c.url = QUrl(link);
    c.description = sharer.declaration;
    c.mediaType = platform::ShareMediaType::News;
    addSmsAndWeibo(c, sharer, link);
    auto& moments = c.units[ShareTarget::WeChatTimeline];
    moments.mediaType = platform::ShareMediaType::News;
    moments.text = sharer.declaration;
    // Nickname "Li" and declaration "Hello" give "Li-Hello"; an empty declaration leaves "Li-".
    moments.title = sharer.nickname + u'-' + sharer.declaration;
    moments.url = QUrl(link);
    moments.image = c.image;
    return c;
}

platform::ShareContent shopPreviewShare(const QString& url, const Sharer& sharer)
{
    platform::ShareContent c;
    c.text = sharer.declaration;
    c.image = imageOf(sharer.headimg);
    c.title = sharer.nickname;
    // The address is used as given, not rebuilt from the shop code, so the share leads to the page
    // the caller passed.
    c.url = QUrl(url);
    c.description = sharer.declaration;
    c.mediaType = platform::ShareMediaType::News;
    addSmsAndWeibo(c, sharer, url);
    return c;
}

ShopProfile shopProfile(const QJsonObject& d, const QString& storedNickname)
{
    ShopProfile p;
    p.headimg = text(d, "headimg");
    p.name = text(d, "nickname");
    // Only the name falls back to a stored value; the other fields stay empty when the answer
    // lacks them.
    if (p.name.isEmpty()) p.name = storedNickname;
    const QString city = text(d, "city");
    const QString phone = text(d, "phone");
    // City "X" and phone "123" give "[X]123". A city without a phone gives "[X]", and with neither
    // the line is empty.
    p.telLine = city.isEmpty() ? phone : u'[' + city + u']' + phone;
    p.declaration = text(d, "declaration");
    // The counters stay texts and are not calculated with, so a missing one reads as empty, not as
    // "0".
    p.collected = text(d, "collectednum");
    p.gross = text(d, "gross");
    p.customers = text(d, "customernum");
    p.guides = text(d, "guidenum");
    return p;
}

QString cardNameLine(const QJsonObject& profile)
{
    const QString nickname = text(profile, "nickname");
    const QString city = text(profile, "city");
    // The city follows the name here, while the phone line puts it in front: "Li" and "X" give
    // "Li[X]".
    return city.isEmpty() ? nickname : nickname + u'[' + city + u']';
}

void storeShopProfile(const QJsonObject& data)
{
    // The object is passed on whole and unchecked, so the caller must hand over the data of an
    // accepted answer.
    support::Session::storeShopProfile(data);
}

}  // namespace earnings
