#include "support/Dial.h"

namespace support {

QString Dial::dialCharacters(const QString& number)
{
    QString digits;
    for (QChar c : number)
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-') digits.append(c);
    return digits;
}

QString Dial::urlFor(const QString& number)
{
    const QString digits = dialCharacters(number);
    return digits.isEmpty() ? QString() : QStringLiteral("tel:") + digits;
}

}  // namespace support
