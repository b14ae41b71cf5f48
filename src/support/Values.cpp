/*
 * Turns loosely typed JSON values into integers, doubles, booleans and display text without ever
 * reporting an error. The readers switch on the JSON type and hand texts to hand-written scanners
 * that take the longest usable prefix and ignore what follows it. Going the other way, a recursive
 * writer appends the printed form of a value to one output string, passing the nesting depth down
 * for indentation. Both directions test for an exactly held integer first, so that 64-bit numbers
 * don't lose digits by passing through a double. No state is kept between calls.
 */
#include "support/Values.h"

#include "platform/core/NumberText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace support {

namespace {

bool isBlank(QChar c)
{
    // The phone's text scanner skips white space and line breaks before a number.
    return c.isSpace();
}

qsizetype skipBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return i;
}

// Only ASCII digits count; QChar::isDigit would also accept digits of other scripts, which the `-
// '0'` arithmetic and the narrowing to char below can't handle.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

qint64 clampToInt64(double d)
{
    // NaN fails both range comparisons below, so it has to be caught before the cast.
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    // The bounds differ on purpose: 2^63 is one past the largest qint64, while -2^63 is itself a
    // valid qint64 and may reach the cast. Casting a double outside the range would be undefined
    // behaviour.
    if (d >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (d < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);  // truncates toward zero
}

// Is this JSON number held as an exact integer (Qt keeps integers that fit in 64 bits)?
bool holdsInteger(const QJsonValue& v, qint64* out)
{
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong || var.typeId() == QMetaType::Int ||
        var.typeId() == QMetaType::ULongLong) {
        *out = v.toInteger();
        return true;
    }
    return false;
}

// Reads "  -42abc" as -42: blanks skipped, sign noted, then acc goes 0, -4, -42 and the scan stops
// at 'a'. Without any digit acc stays 0, and so does the result.
qint64 textIntValue(const QString& s)
{
    qsizetype i = skipBlanks(s);
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum is reachable, saturating on overflow.
    qint64 acc = 0;
    bool overflow = false;
    for (; i < s.size() && isAsciiDigit(s.at(i)); ++i) {
        const int digit = s.at(i).unicode() - '0';
        if (overflow)
            continue;
        // Tests whether acc * 10 - digit would fall below the minimum, before computing it.
        // Division truncates toward zero, which is the exact bound for negative numbers: with acc
        // at -922337203685477580, digit 8 still fits and gives the minimum, while digit 9
        // overflows.
        if (acc < (std::numeric_limits<qint64>::min() + digit) / 10) {
            overflow = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (overflow)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    if (negative)
        return acc;
    // The text 9223372036854775808 fits as a negative accumulator but has no positive counterpart,
    // and negating the minimum would overflow.
    if (acc == std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::max();
    return -acc;
}

// Copies the numeric prefix into an ASCII string and lets std::from_chars convert it, which
// ignores the locale. The sign is kept apart, since from_chars takes no leading plus, and is
// applied to the result, so "-0" gives negative zero.
double textDoubleValue(const QString& s)
{
    qsizetype i = skipBlanks(s);
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    // Collect the longest prefix shaped like digits[.digits][e[sign]digits] in ASCII.
    std::string text;
    qsizetype j = i;
    bool digits = false;
    while (j < s.size() && isAsciiDigit(s.at(j))) {
        text.push_back(char(s.at(j).unicode()));
        ++j;
        digits = true;
    }
    if (j < s.size() && s.at(j) == u'.') {
        std::string frac = ".";
        qsizetype k = j + 1;
        bool fracDigits = false;
        while (k < s.size() && isAsciiDigit(s.at(k))) {
            frac.push_back(char(s.at(k).unicode()));
            ++k;
            fracDigits = true;
        }
        // The point is taken when digits stand on at least one side of it: "5." and ".5" are
        // numbers, a lone "." is not.
        if (fracDigits || digits) {
            text += frac;
            j = k;
            digits = digits || fracDigits;
        }
    }
    if (!digits)
        return 0.0;
    if (j < s.size() && (s.at(j) == u'e' || s.at(j) == u'E')) {
        std::string exp = "e";
        qsizetype k = j + 1;
        if (k < s.size() && (s.at(k) == u'+' || s.at(k) == u'-')) {
            exp.push_back(char(s.at(k).unicode()));
            ++k;
        }
        bool expDigits = false;
        while (k < s.size() && isAsciiDigit(s.at(k))) {
            exp.push_back(char(s.at(k).unicode()));
            ++k;
            expDigits = true;
        }
        // An exponent without digits is left out whole, so "1e+" reads as 1 and "2em" as 2.
        if (expDigits)
            text += exp;
    }
    if (text.front() == '.')
        text.insert(text.begin(), '0');
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as the phone's scanner does.
        const bool tiny = text.find('e') != std::string::npos &&
                          text.find("e-") != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Looks only at the first significant character. "-007" is true; "0.5" is false because the point
// follows the zeros; "+Y" is false because letters are tested only before the sign.
bool textBoolValue(const QString& s)
{
    qsizetype i = skipBlanks(s);
    if (i >= s.size())
        return false;
    const QChar c = s.at(i);
    if (c == u'Y' || c == u'y' || c == u'T' || c == u't')
        return true;
    if (c == u'+' || c == u'-')
        ++i;
    while (i < s.size() && s.at(i) == u'0')
        ++i;
    return i < s.size() && s.at(i).unicode() >= '1' && s.at(i).unicode() <= '9';
}

// Texts inside a list or object are written bare when they are plain words, quoted otherwise.
bool needsQuotes(const QString& s)
{
    // An empty text would otherwise vanish from the output, so it is written as "".
    if (s.isEmpty())
        return true;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '_' || u == '$' || u == '/' ||
                           u == ':' || u == '.' || u == '-';
        if (!plain)
            return true;
    }
    return false;
}

// Returns plain words unchanged and wraps the rest in quotes with escapes: `a b` becomes `"a b"`,
// and é becomes `\U00e9` inside quotes.
QString quoteText(const QString& s)
{
    if (!needsQuotes(s))
        return s;
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += u'\\';
            out += c;
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u < 0x20 || u >= 0x7f) {
            // The escape is at most six characters plus the terminator, as u is one UTF-16 unit. A
            // character outside the basic plane therefore comes out as two escapes, one per
            // surrogate.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\U%04x", unsigned(u));
            out += QLatin1String(buf);
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Declared ahead because describeInto and describeNested call each other.
void describeInto(const QJsonValue& v, int depth, QString& out);

// Quoting applies only inside containers, which is why describe returns a top-level text as it is.
void describeNested(const QJsonValue& v, int depth, QString& out)
{
    if (v.isString())
        out += quoteText(v.toString());
    else
        describeInto(v, depth, out);
}

// Appends v to out. The caller has already written the indentation of the first line; depth serves
// only the lines that follow. The list [1, "a b"] at depth 0 gives "(", then `1,` and `"a b"` on
// lines indented by four spaces, then ")".
void describeInto(const QJsonValue& v, int depth, QString& out)
{
    const QString indent(depth * 4, u' ');
    const QString inner((depth + 1) * 4, u' ');
    switch (v.type()) {
    case QJsonValue::Undefined:
        out += QStringLiteral("(null)");
        return;
    case QJsonValue::Null:
        out += QStringLiteral("<null>");
        return;
    case QJsonValue::Bool:
        out += v.toBool() ? u'1' : u'0';
        return;
    case QJsonValue::Double: {
        qint64 i = 0;
        if (holdsInteger(v, &i)) {
            // A 64-bit integer needs at most 20 characters with its sign. std::to_chars writes no
            // terminator, so the length is passed on explicitly.
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, i);
            out += QLatin1String(buf, int(r.ptr - buf));
        } else {
            out += Values::formatShortest(v.toDouble());
        }
        return;
    }
    case QJsonValue::String:
        out += v.toString();
        return;
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        out += QStringLiteral("(\n");
        for (qsizetype k = 0; k < a.size(); ++k) {
            out += inner;
            describeNested(a.at(k), depth + 1, out);
            // List items are separated by commas, with none after the last, whereas every object
            // entry below ends with a semicolon.
            if (k + 1 < a.size())
                out += u',';
            out += u'\n';
        }
        out += indent;
        out += u')';
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        QStringList keys = o.keys();
        // Fixes the order of entries by UTF-16 code unit, so upper-case ASCII keys come before
        // lower-case ones.
        std::sort(keys.begin(), keys.end());
        out += QStringLiteral("{\n");
        for (const QString& key : keys) {
            out += inner;
            out += quoteText(key);
            out += QStringLiteral(" = ");
            describeNested(o.value(key), depth + 1, out);
            out += QStringLiteral(";\n");
        }
        out += indent;
        out += u'}';
        return;
    }
    }
}

}  // namespace

qint64 Values::intValue(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    case QJsonValue::Double: {
        qint64 i = 0;
        if (holdsInteger(v, &i))
            return i;
        // Reached by fractions and by numbers too large for an integer: 2.9 gives 2, -2.9 gives
        // -2, 1e300 the largest qint64.
        return clampToInt64(v.toDouble());
    }
    case QJsonValue::String:
        return textIntValue(v.toString());
    default:
        return 0;
    }
}

double Values::doubleValue(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String:
        return textDoubleValue(v.toString());
    default:
        return 0.0;
    }
}

bool Values::boolValue(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        qint64 i = 0;
        if (holdsInteger(v, &i))
            return i != 0;
        return v.toDouble() != 0.0;
    }
    case QJsonValue::String:
        return textBoolValue(v.toString());
    default:
        return false;
    }
}

QString Values::describe(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    QString out;
    describeInto(v, 0, out);
    return out;
}

QString Values::text(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return describe(v);
    default:
        return QString();
    }
}

bool Values::isWhitespace(QChar c)
{
    // Narrower than the blanks the number scanners skip: line feed and carriage return are control
    // characters, not space separators, and give false here.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString Values::formatShortest(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Whole numbers within the exact range print as integers, as the phone prints them.
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<qint64>(d));
        // The integer conversion drops the sign of negative zero, so it is restored here.
        if (d == 0.0 && std::signbit(d))
            return QStringLiteral("-0");
        return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString Values::formatFixed(double d, int decimals) { return platform::NumberText::fixed(d, decimals); }

}  // namespace support
