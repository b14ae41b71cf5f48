/*
 * Cuts the first dialable number out of a free text in one scan from the left and makes a "tel:"
 * address of it.
 */
#include "support/Dial.h"

namespace support {

namespace {
bool dialled(QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'; }

// Written inside a number to group its digits, but not dialled.
bool grouping(QChar c)
{
    return c == u' ' || c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'\u3000' || c == u'\uff08' ||
           c == u'\uff09';
}
}  // namespace

QString Dial::dialCharacters(const QString& number)
{
    QString digits;
    for (QChar c : number) {
        // Grouping marks are skipped, anything else ends the scan: "(028) 8002-1074转8012" gives
        // "0288002-1074".
        if (dialled(c)) digits.append(c);
        else if (!grouping(c)) break;
    }
    return digits;
}

QString Dial::urlFor(const QString& number)
{
    const QString digits = dialCharacters(number);
    return digits.isEmpty() ? QString() : QStringLiteral("tel:") + digits;
}

}  // namespace support
