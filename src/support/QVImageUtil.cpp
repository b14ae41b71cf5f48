/*
 * Picks the sized variant whose width is nearest the requested one and splices its suffix into the
 * image address. The position found in the width list serves directly as the index into the suffix
 * list, so both must keep the same order, narrowest first.
 */
#include "support/QVImageUtil.h"

#include <cstdlib>

namespace support {

QString QVImageUtil::getActImageUrl(const QString& url, int size)
{
    return getActImageUrl(url, size, 3);
}

QString QVImageUtil::getActImageUrl(const QString& url, int size, int ratio)
{
    constexpr qint64 kFull = 800;
    // Size 6 gives 400, which ties between 320 and 480 for ratios 1 to 3, yet picks 360,
    // "_medium", for ratio 4.
    const qint64 target = (size == 0 || size > 12) ? kFull : kFull * qint64(size) / 12;
    const QList<int> widths = getActSizes(ratio);
    qint64 best = kFull;
    // An unsupported ratio has no widths, so the loop is skipped and index 0, "_tiny", is used.
    int chosen = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const qint64 distance = std::llabs(qint64(widths.at(i)) - target);
        if (distance >= best)
            break;  // the widths ascend: on a tie the narrower one stays
        best = distance;
        chosen = i;
    }
    return convertUrl(url, chosen);
}

QList<int> QVImageUtil::getActSizes(int ratio)
{
    if (ratio >= 1 && ratio <= 3)
        return {160, 320, 480, 800};
    if (ratio == 4)
        return {120, 240, 360, 600};
    return {};
}

QStringList QVImageUtil::getStringSuffix()
{
    return {QStringLiteral("_tiny"), QStringLiteral("_small"), QStringLiteral("_medium"),
            QStringLiteral("_large")};
}

QString QVImageUtil::convertUrl(const QString& url, int sizeStyle)
{
    const QStringList suffixes = getStringSuffix();
    if (sizeStyle < 0 || sizeStyle >= suffixes.size())
        return url;
    // The path ends where the query or fragment begins.
    qsizetype end = url.size();
    const qsizetype query = url.indexOf(u'?');
    const qsizetype fragment = url.indexOf(u'#');
    if (query >= 0)
        end = query;
    if (fragment >= 0 && fragment < end)
        end = fragment;
    // With a scheme, the path begins after the host.
    qsizetype pathStart = 0;
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    // A "://" inside the query or fragment is not the address's own scheme.
    if (scheme >= 0 && scheme < end) {
        const qsizetype slash = url.indexOf(u'/', scheme + 3);
        if (slash < 0 || slash >= end)
            return url;  // no path at all: nothing to size
        pathStart = slash;
    }
    const qsizetype lastSlash = url.lastIndexOf(u'/', end - 1);
    // With end at 0, the search from -1 starts at the last character and may find a slash beyond
    // the path, hence the upper bound.
    const qsizetype segmentStart = (lastSlash >= pathStart && lastSlash < end) ? lastSlash + 1
                                                                              : pathStart;
    if (segmentStart >= end)
        return url;
    const QStringView segment = QStringView(url).mid(segmentStart, end - segmentStart);
    const qsizetype dot = segment.lastIndexOf(u'.');
    // ".hidden" is a name, not an extension.
    if (dot <= 0)
        return url;
    QString out = url;
    // The dot's position is relative to the segment: "a/b.jpg?x=1" with index 1 becomes
    // "a/b_small.jpg?x=1".
    out.insert(segmentStart + dot, suffixes.at(sizeStyle));
    return out;
}

}  // namespace support
