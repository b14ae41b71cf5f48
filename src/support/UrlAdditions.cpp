/*
 * Sorts URLs by scheme alone against a fixed list, so one without a scheme, such as a relative
 * path, answers false.
 */
#include "support/UrlAdditions.h"

namespace support {

bool UrlAdditions::isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps") ||
           scheme == QLatin1String("data") || scheme == QLatin1String("file");
}

}  // namespace support
