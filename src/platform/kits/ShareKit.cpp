#include "platform/kits/ShareKit.h"

#include "platform/core/CallLog.h"

namespace platform {

namespace {
QString& appKey()
{
    static QString k;
    return k;
}
}  // namespace

void ShareKit::registerApp(const QString& key)
{
    appKey() = key;
    CallLog::record(QStringLiteral("ShareKit.registerApp"));
}

void ShareKit::connectPlatform(const QString& platform, const QString&, const QString&)
{
    CallLog::record(QStringLiteral("ShareKit.connect ") + platform);
}

bool ShareKit::handleOpenURL(const QUrl& url)
{
    CallLog::record(QStringLiteral("ShareKit.handleOpenURL ") + url.scheme());
    return false;
}

QString ShareKit::registeredAppKey() { return appKey(); }

}  // namespace platform
