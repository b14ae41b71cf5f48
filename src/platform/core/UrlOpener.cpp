/*
 * Records every URL it accepts and passes only http and https on to the desktop, and those only
 * while hand-off is on. openURL() runs canOpenURL() first, so a refused URL leaves no entry in the
 * requests.
 */
#include "platform/core/UrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

namespace platform {

bool UrlOpener::isOutsideAppScheme(const QString& scheme)
{
    const QString s = scheme.toLower();
    return s == QLatin1String("baidumap") || s == QLatin1String("iosamap");
}

void UrlOpener::setAppInstalled(const QString& scheme, bool installed)
{
    // Removing before adding keeps one entry per scheme, however often it is marked installed.
    m_installed.removeAll(scheme.toLower());
    if (installed) m_installed.push_back(scheme.toLower());
}

bool UrlOpener::canOpenURL(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    if (isOutsideAppScheme(url.scheme())) return m_installed.contains(url.scheme().toLower());
    return true;
}

bool UrlOpener::openURL(const QUrl& url)
{
    if (!canOpenURL(url)) return false;
    m_requests.append(url);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // The desktop's own answer is not read: true means the URL was accepted and recorded, with
        // hand-off off as well.
        if (m_handOff) QDesktopServices::openUrl(url);
        return true;
    }
    // Phone numbers are people's: the log names the kind of address only.
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("telprompt") || scheme == QLatin1String("sms"))
        qInfo().noquote() << "open URL (recorded only):" << scheme + QLatin1Char(':');
    else
        qInfo().noquote() << "open URL (recorded only):" << url.toString(QUrl::RemoveUserInfo);
    return true;
}

}  // namespace platform
