/*
 * Asks in an alert before a tel: address goes to the application's openURL().
 */
#include "platform/kits/Dialer.h"

#include "platform/core/Application.h"
#include "platform/views/AlertView.h"

namespace platform {

bool Dialer::dial(const QUrl& telUrl)
{
    if (telUrl.scheme() != QLatin1String("tel") || telUrl.path().isEmpty()) return false;
    auto alert = AlertView::create(QString(), telUrl.path(), nullptr, QStringLiteral("取消"), {QStringLiteral("呼叫")});
    // The address is captured by value, so a click after dial() has returned does not read a dead
    // reference.
    alert->onClick = [telUrl](int index) {
        if (index != 1) return;
        if (auto* app = Application::instance()) app->openURL(telUrl);
    };
    alert->show();
    return true;
}

}  // namespace platform
