#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace platform {

// Remote-push client stand-in: registration, the device token, badge reset and hand-over of every
// notification.
class PushClient {
public:
    enum Type { Alert = 1, Badge = 2, Sound = 4 };
    static void registerForRemoteNotificationTypes(int types);
    static void handleLaunchOptions(const QVariantMap& options);
    static void registerDeviceToken(const QByteArray& token);
    static void handleRemoteNotification(const QVariantMap& userInfo);
    static void setBadge(int badge);
    static int registeredTypes();
    static QByteArray deviceToken();
    static int badge();
    static int handedOver();
    // Forgets registration, token, badge and hand-overs (tests, between cases).
    static void reset();
};

}  // namespace platform
