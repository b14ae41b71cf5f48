#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Social-sharing kit stand-in: records registration and platform connections. The share sheet
// itself comes with the screens that share.
class ShareKit {
public:
    static void registerApp(const QString& appKey);
    // platform: "SinaWeibo", "SMS", "QZone", "WeChat", "QQ".
    static void connectPlatform(const QString& platform, const QString& appKey, const QString& appSecret);
    static bool handleOpenURL(const QUrl& url);
    static QString registeredAppKey();
};

}  // namespace platform
