/*
 * Completes a picture value from the server into a loadable address, and on request into its sized
 * variant.
 */
#include "support/PictureAddress.h"

#include "platform/core/Config.h"
#include "support/QVImageUtil.h"
#include "support/ValidateHelper.h"

namespace support {

QString pictureAddress(const QString& fromServer)
{
    const QString value = fromServer.trimmed();
    if (value.isEmpty() || ValidateHelper::isHttpHead(value))
        return value;
    QString host = platform::Config::current().imageHost();
    while (host.endsWith(u'/'))
        host.chop(1);
    // Slashes are stripped from both sides of the joint: host "h//" and value "//upload/a.jpg"
    // give "h/upload/a.jpg".
    qsizetype start = 0;
    while (start < value.size() && value.at(start) == u'/')
        ++start;
    return host + u'/' + value.mid(start);
}

QString pictureAddress(const QString& fromServer, int sizeCode)
{
    const QString full = pictureAddress(fromServer);
    // Returned before sizing, so an empty value stays empty.
    if (full.isEmpty())
        return full;
    return QVImageUtil::getActImageUrl(full, sizeCode);
}

}  // namespace support
