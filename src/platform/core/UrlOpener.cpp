#include "platform/core/UrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

namespace platform {

bool UrlOpener::canOpenURL(const QUrl& url) const { return url.isValid() && !url.scheme().isEmpty(); }

bool UrlOpener::openURL(const QUrl& url)
{
    if (!canOpenURL(url)) return false;
    m_requests.push_back(url);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (m_handOff) QDesktopServices::openUrl(url);
        return true;
    }
    qInfo().noquote() << "open URL (recorded only):" << url.toString(QUrl::RemoveUserInfo);
    return true;
}

}  // namespace platform
