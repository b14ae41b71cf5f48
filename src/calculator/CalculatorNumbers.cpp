#include "calculator/CalculatorNumbers.h"

#include "platform/core/NumberReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace calculator {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Copy the digits and the one point as ASCII, so that from_chars sees nothing it could read
    // as an exponent, an infinity or a hex number.
    std::string digits;
    bool point = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            digits.push_back(char(c.unicode()));
            anyDigit = true;
        } else if (c == u'.' && !point) {
            digits.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Far too large, or a fraction too small to tell from 0: the integer part decides.
        const std::string intPart = digits.substr(0, digits.find('.'));
        value = intPart.find_first_not_of('0') != std::string::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::optional<double> typedNumber(QStringView text, platform::TypedNumber::Decimal decimal)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    // A blank typed between digits belongs to the number, where it groups thousands and where not.
    qsizetype end = i;
    while (end < n && (isAsciiDigit(text[end]) || text[end] == u'.' || text[end] == u',' ||
                       (text[end] == u' ' && end + 1 < n && isAsciiDigit(text[end + 1]))))
        ++end;
    const std::optional<QString> plain = platform::NumberReader::readDecimal(text.mid(i, end - i), decimal);
    if (!plain)
        return std::nullopt;
    return leadingNumber(number + *plain);
}

int leadingInteger(QStringView text)
{
    const double v = std::trunc(leadingNumber(text));
    if (!(v == v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

QString fixed(double value, int decimals)
{
    // Large enough for any finite double in fixed notation (309 integer digits) plus the fraction.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, end - buffer);
}

}  // namespace calculator
