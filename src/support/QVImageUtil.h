#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace support {

// The addresses of a server image's sized variants: "_tiny", "_small", "_medium" or "_large"
// goes before the extension of the address's last path segment.
class QVImageUtil {
public:
    // `size` is in twelfths of the full width (800 pixels): 6 gives "_small", 9 "_medium".
    static QString getActImageUrl(const QString& url, int size);
    static QString getActImageUrl(const QString& url, int size, int ratio);
    // The variant widths for a ratio (1-3: 160, 320, 480, 800; 4: 120, 240, 360, 600); empty for
    // any other ratio.
    static QList<int> getActSizes(int ratio);
    static QStringList getStringSuffix();
    // The address with the suffix of index 0-3 before the extension of its last path segment.
    // The host, query and fragment are never touched; an address whose last segment has no
    // extension, or an index out of range, gives the address unchanged.
    static QString convertUrl(const QString& url, int sizeStyle);
};

}  // namespace support
