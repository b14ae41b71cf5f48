#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

QString NumberText::fixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 20);
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Room for any finite double in fixed notation (309 integer digits) and the decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return QString();
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

}  // namespace platform
