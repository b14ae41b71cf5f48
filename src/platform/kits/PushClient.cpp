#include "platform/kits/PushClient.h"

#include "platform/core/CallLog.h"

namespace platform {

namespace {
struct State {
    int types = 0;
    QByteArray token;
    int badge = -1;
    int handed = 0;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

void PushClient::registerForRemoteNotificationTypes(int types)
{
    state().types = types;
    CallLog::record(QStringLiteral("Push.register"));
}

void PushClient::handleLaunchOptions(const QVariantMap&) { CallLog::record(QStringLiteral("Push.launchOptions")); }

void PushClient::registerDeviceToken(const QByteArray& token)
{
    state().token = token;
    CallLog::record(QStringLiteral("Push.deviceToken"));
}

void PushClient::handleRemoteNotification(const QVariantMap&)
{
    ++state().handed;
    CallLog::record(QStringLiteral("Push.handle"));
}

void PushClient::setBadge(int badge)
{
    state().badge = badge;
    CallLog::record(QStringLiteral("Push.setBadge"));
}

int PushClient::registeredTypes() { return state().types; }
QByteArray PushClient::deviceToken() { return state().token; }
int PushClient::badge() { return state().badge; }
int PushClient::handedOver() { return state().handed; }

void PushClient::reset() { state() = State(); }

}  // namespace platform
