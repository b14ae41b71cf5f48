#pragma once

#include <QUrl>

namespace support {

struct UrlAdditions {
    // True when the URL's scheme is, in any case, http, https, ftp, ftps, data or file. This only
    // names the URL's kind: images and pages are loaded from http and https alone.
    static bool isWebURL(const QUrl& url);
};

}  // namespace support
