#pragma once

#include <QString>

namespace support {

// The one way a picture address from the server becomes something to load. The server sends
// either a full web address or a path on the image host ("/upload/type/100.png" or
// "upload/a.jpg"); a path gets the configured image host, exactly one "/" between them, so it
// never loads without a host and never asks for "//upload/...".
//
// A full address (http or https) is kept as it is; blanks around the value are dropped; an empty
// value stays empty, so the caller shows its placeholder and loads nothing.
QString pictureAddress(const QString& fromServer);

// The same address turned into the server's sized variant for a size code (6 for list pictures,
// 9 for the full-screen viewer), as QVImageUtil::getActImageUrl makes it.
QString pictureAddress(const QString& fromServer, int sizeCode);

}  // namespace support
