/*
 * Keeps the push values in one process-wide record and leaves a call-log entry for each
 * registration, hand-over and badge change. Notification and launch payloads are not stored: a
 * notification only raises a count. The getters read the record back without logging.
 */
#include "platform/kits/PushClient.h"

#include "platform/core/CallLog.h"

namespace platform {

namespace {
struct PushState {
    int types = 0;
    QByteArray token;
    // Minus one means no badge has been set, which keeps that case apart from a badge set to 0.
    int badge = -1;
    int handed = 0;
};
PushState& pushState()
{
    static PushState s;
    return s;
}
}  // namespace

void PushClient::registerForRemoteNotificationTypes(int types)
{
    pushState().types = types;
    CallLog::record(QStringLiteral("Push.register"));
}

void PushClient::handleLaunchOptions(const QVariantMap&) { CallLog::record(QStringLiteral("Push.launchOptions")); }

void PushClient::registerDeviceToken(const QByteArray& token)
{
    pushState().token = token;
    CallLog::record(QStringLiteral("Push.deviceToken"));
}

void PushClient::handleRemoteNotification(const QVariantMap&)
{
    ++pushState().handed;
    CallLog::record(QStringLiteral("Push.handle"));
}

void PushClient::setBadge(int badge)
{
    pushState().badge = badge;
    CallLog::record(QStringLiteral("Push.setBadge"));
}

int PushClient::registeredTypes() { return pushState().types; }
QByteArray PushClient::deviceToken() { return pushState().token; }
int PushClient::badge() { return pushState().badge; }
int PushClient::handedOver() { return pushState().handed; }

// The call log keeps its entries.
void PushClient::reset() { pushState() = PushState(); }

}  // namespace platform
