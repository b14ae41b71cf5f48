/*
 * Turns a commission value from the server into display text, working on decimal digits so that no
 * binary rounding reaches the screen. A value is first reduced to a decimal text, and that text
 * read as a double decides between rate and amount. A rate then passes through percent into
 * shiftAndRound, which moves the exponent and rounds the digit string; an amount keeps its own
 * text and gains a suffix. The double serves just the comparison with 1, never the printed figure.
 */
#include "property/CommissionText.h"

#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <charconv>

namespace property {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The leading decimal number of a text, as written ("  -0.50x" -> "-0.50"); empty when none.
QString leadingNumber(const QString& text)
{
    // The index moves over blanks, sign, digits, fraction and exponent in turn, and each optional
    // part is taken only once it proves complete. What follows the number is ignored.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n' || text.at(i) == u'\r'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text.at(i))) { ++i; ++digits; }
    if (i < n && text.at(i) == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && isDigit(text.at(j))) { ++j; ++fraction; }
        // A point counts only with a digit on either side, so ".5" and "5." are numbers while a
        // lone "." is not.
        if (digits + fraction > 0) { i = j; digits += fraction; }
    }
    if (digits == 0)
        return QString();
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isDigit(text.at(j))) ++j;
        // An "e" without digits after it belongs to the trailing text: "2em" gives "2", "2e3m"
        // gives "2e3".
        if (j > expStart) i = j;
    }
    QString out = text.mid(start, i - start);
    // std::from_chars, which readDouble uses later, does not accept a leading plus.
    if (out.startsWith(u'+')) out.remove(0, 1);
    return out;
}

// A decimal as sign, digits and a power of ten: value = digits × 10^exponent.
struct Decimal {
    bool negative = false;
    QString digits;  // ASCII digits, no point
    long long exponent = 0;
};

// Expects the form leadingNumber returns. The point is dropped and each digit after it lowers the
// exponent: "-0.50" becomes negative, digits "050", exponent -2. Leading zeros stay; shiftAndRound
// strips them.
Decimal parseDecimal(const QString& text)
{
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == u'-') { d.negative = true; ++i; }
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            d.digits.append(c);
            if (afterPoint) --d.exponent;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u'e' || c == u'E') {
            const QByteArray e = text.mid(i + 1).toLatin1();
            const char* first = e.constData();
            // from_chars rejects a plus sign for integers too, so it is stepped over.
            if (!e.isEmpty() && *first == '+') ++first;
            long long exp = 0;
            std::from_chars(first, e.constData() + e.size(), exp);
            d.exponent += exp;
            break;
        }
    }
    if (d.digits.isEmpty()) d.digits = QStringLiteral("0");
    return d;
}

// Adds one to a string of ASCII digits.
QString increment(QString digits)
{
    // Carries from the right: "0099" becomes "0100". When every digit is 9 the text grows by one,
    // "99" to "100".
    qsizetype i = digits.size() - 1;
    while (i >= 0) {
        if (digits.at(i) == u'9') {
            digits[i] = u'0';
            --i;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
    }
    return u'1' + digits;
}

// The decimal × 10^shift, rounded half away from zero to `decimals` digits, in fixed notation.
QString shiftAndRound(const QString& decimal, int shift, int decimals)
{
    decimals = std::clamp(decimals, 0, 12);
    Decimal d = parseDecimal(decimal);
    // Exponents far outside any price's range only make the loops below long.
    d.exponent = std::clamp<long long>(d.exponent + shift, -400, 400);
    // Example: "0.0055" with shift 2 and one decimal has digits "00055" and exponent -4, so scale
    // is -4 + 2 + 1 = -1. One digit is dropped, its 5 raises "0005" to "0006", and the text ends
    // as "0.6".
    const long long scale = d.exponent + decimals;  // the whole number we want is digits × 10^scale
    QString whole;
    if (scale >= 0) {
        whole = d.digits + QString(qsizetype(scale), u'0');
    } else {
        const long long drop = -scale;
        const long long keep = d.digits.size() - drop;
        // More places are dropped than there are digits, so the value is below a tenth of the last
        // shown unit and rounds to 0. At keep == 0 the first digit still decides: 5e-4 gives "0.1"
        // at one decimal.
        if (keep < 0) {
            whole = QStringLiteral("0");
        } else {
            whole = keep == 0 ? QStringLiteral("0") : d.digits.left(keep);
            if (d.digits.at(keep) >= u'5')
                whole = increment(whole);
        }
    }
    while (whole.size() > 1 && whole.at(0) == u'0') whole.remove(0, 1);
    // Pads so that at least one digit stands before the point: "6" becomes "06", then "0.6".
    if (whole.size() <= decimals)
        whole = QString(decimals + 1 - whole.size(), u'0') + whole;
    QString out = decimals > 0 ? whole.left(whole.size() - decimals) + u'.' + whole.right(decimals) : whole;
    // A negative value that rounds to nothing shows "0.0", not "-0.0".
    const bool zero = whole.count(u'0') == whole.size();
    if (d.negative && !zero) out.prepend(u'-');
    return out;
}

double readDouble(const QString& decimal)
{
    const QByteArray bytes = decimal.toLatin1();
    double value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

}  // namespace

QString CommissionText::decimalText(const QJsonValue& value)
{
    QString text;
    if (value.isDouble())
        text = support::Values::formatShortest(value.toDouble());
    else if (value.isString())
        text = leadingNumber(value.toString());
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString CommissionText::percent(const QString& decimal, int decimals)
{
    const QString number = leadingNumber(decimal);
    // A text without a leading number counts as 0, so the result always has digits before the
    // percent sign.
    return shiftAndRound(number.isEmpty() ? QStringLiteral("0") : number, 2, decimals) + u'%';
}

bool CommissionText::isRate(const QJsonValue& value)
{
    // Missing values read as "0" and negative ones are below 1, so both count as rates; exactly 1
    // is an amount.
    return readDouble(decimalText(value)) < 1.0;
}

QString CommissionText::rateOrAmount(const QJsonValue& value, int decimals, const QString& amountSuffix)
{
    if (isRate(value))
        return percent(value, decimals);
    return support::ValidateHelper::judgeisNSStringNull(value, 1) + amountSuffix;
}

QString CommissionText::maxCommissionLine(const QJsonValue& pricenew)
{
    return QStringLiteral("最高佣金 ") + rateOrAmount(pricenew, 1, QStringLiteral("元")) + QStringLiteral("/套");
}

}  // namespace property
