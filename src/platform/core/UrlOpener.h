#pragma once

#include "platform/core/RecentRecord.h"

#include <QStringList>
#include <QUrl>

namespace platform {

// Opens URLs the way the phone hands them to other apps. Every request is recorded (the newest
// ones only, as the app may run for weeks); only http and https go on to the desktop. Dial, SMS,
// map-app and store URLs are recorded and logged only.
class UrlOpener {
public:
    bool openURL(const QUrl& url);
    bool canOpenURL(const QUrl& url) const;
    // Oldest first.
    const QList<QUrl>& requests() const { return m_requests.entries(); }
    void clear() { m_requests.clear(); }
    // Off in tests: nothing leaves the process.
    void setHandOffEnabled(bool on) { m_handOff = on; }
    // Outside apps that are not on this machine (the navigation apps: "baidumap", "iosamap") can
    // not be opened; a test marks one installed to reach the hand-off.
    void setAppInstalled(const QString& scheme, bool installed);
    static bool isOutsideAppScheme(const QString& scheme);

private:
    RecentRecord<QUrl> m_requests;
    bool m_handOff = true;
    QStringList m_installed;
};

}  // namespace platform
