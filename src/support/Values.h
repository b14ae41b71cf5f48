#pragma once

#include <QJsonValue>
#include <QString>

namespace support {

// Reads server answer values the way the phone's text classes read them. A value of an
// unexpected kind (a list where text was expected, a number where an object was) reads as 0,
// false or its description; nothing here ever fails.
struct Values {
    // A number gives its integer part (saturated to the 64-bit range), true/false give 1/0, a text
    // gives its leading integer (leading blanks, optional sign, digits; saturated); anything else 0.
    static qint64 intValue(const QJsonValue& v);
    // A number gives itself, true/false 1/0, a text its leading decimal number (leading blanks,
    // optional sign, digits, optional fraction and exponent); anything else 0.
    static double doubleValue(const QJsonValue& v);
    // true/false as such; a number when it is not 0; a text when, after leading blanks, it starts
    // with Y, y, T or t, or with a non-zero digit after an optional sign and leading zeros.
    static bool boolValue(const QJsonValue& v);
    // The value as "%@" writes it: Undefined "(null)", Null "<null>", a number in its shortest
    // decimal form (integers exact), true/false "1"/"0", a text as it is, lists and objects in
    // the phone's description form.
    static QString describe(const QJsonValue& v);
    // The value read where a text is expected: a text as it is, a number or true/false as
    // describe writes it; a list, an object, null or nothing read as the empty text, so that a
    // printed description never reaches a label or a form that writes it back to the server.
    static QString text(const QJsonValue& v);
    // The phone's white-space set: the tab and every space separator (U+0020, U+00A0, U+3000...).
    static bool isWhitespace(QChar c);

    // The shortest decimal text that reads back as d ("12", "0.1", "1e+20").
    static QString formatShortest(double d);
    // d with a fixed number of decimals, as "%.Nf" writes it in the C locale.
    static QString formatFixed(double d, int decimals);
};

}  // namespace support
