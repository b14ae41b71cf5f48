#pragma once

#include "platform/kits/ShareKit.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What share-for-rewards, the activities and the shop decide, without widgets: the records read
// from the server, the addresses they open or share, and the share contents handed to the
// sharing kit. The screens only show these.
namespace earnings {

// ---- Sharing ----
// The targets every share offers, in this order.
QList<platform::ShareTarget> shareTargets();
// The number the share report sends for a target ("1" QQ ... "6" SMS); empty for no target.
QString sharingType(platform::ShareTarget target);

// The broker's values a share carries, read from the settings store at the moment of the share.
struct Sharer {
    QString nickname;     // "lnickname"
    QString declaration;  // "declaration"
    QString headimg;      // "headimg"
    QString markCode;     // "markCode"
    static Sharer stored();
};

// One activity of "wealth/getsharinglist". Null or missing values read as empty texts.
struct ActivityRecord {
    QString aid;
    QString hname;
    QString reward;
    QString img;         // as sent
    QString sharingurl;
    QString pageviews;
    static ActivityRecord from(const QJsonObject& record);
};
// The row's picture: the sized variant of the picture's address; empty shows the default image.
QString activityRowPicture(const QString& img);
// The picture a share of the activity carries: the full address (a path gets the image host).
QString activityPicture(const QString& img);
// "浏览量:" and the count, for the page-view label.
QString pageViewsCaption();

// The activity row's share (no report follows it). websiteUrl: the operator's website, the QQ
// Zone source address.
platform::ShareContent activityRowShare(const ActivityRecord& record, const Sharer& sharer, const QString& websiteUrl);
// The activity detail's share; its successes are reported.
platform::ShareContent activityDetailShare(const QString& name, const QString& sharUrl, const QString& sharImage,
                                           const Sharer& sharer);

// What the app does with a share's outcome: a failure shows "分享失败,请稍后重试!" and logs the
// error; a success logs "分享成功". Returns true for a success.
bool handleShareResult(platform::ShareState state, const platform::ShareError& error);

// ---- Activity pages ----
QString activityDetailPage(const QString& aid);
QString activityRulePage(const QString& aid);

// ---- Shop ----
// The shop's web page for a shop code; the shared link and the preview carry "&style=1", the
// QR code does not.
QString shopLink(const QString& markCode, bool withStyle = true);
// The shop page's share: content with the declaration as default text, SMS, Sina Weibo and
// WeChat moments units.
platform::ShareContent shopShare(const Sharer& sharer);
// The preview's share of the page it shows: SMS and Sina Weibo units only, no default text.
platform::ShareContent shopPreviewShare(const QString& url, const Sharer& sharer);

// The profile row of the shop page, from a "user/getuserinfo" "data" object.
struct ShopProfile {
    QString headimg;      // empty: the default picture
    QString name;         // "nickname", else the stored nickname
    QString telLine;      // "[city]phone", or the phone alone
    QString declaration;
    QString collected;    // the counters as sent
    QString gross;
    QString customers;
    QString guides;
};
ShopProfile shopProfile(const QJsonObject& data, const QString& storedNickname);
// The QR card's name line: "nickname[city]", or the nickname alone.
QString cardNameLine(const QJsonObject& profile);

// Writes the broker's picture and declaration of an accepted profile answer, and which broker
// they belong to (a login by another broker clears them).
void storeShopProfile(const QJsonObject& data);

}  // namespace earnings
