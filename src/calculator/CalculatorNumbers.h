#pragma once

#include "platform/core/TypedNumber.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace calculator {

// The number a typed text begins with: leading blanks skipped, an optional sign, then digits with
// at most one decimal point; reading stops at the first other character. A text that does not
// begin with a number reads as 0 ("." and "abc" give 0, "6.55%" gives 6.55). No exponents, no
// "inf"/"nan", no hex, independent of the C library's locale. A run of digits too long for a
// double reads as an infinity of its sign.
double leadingNumber(QStringView text);

// The number a field's text begins with, read as leadingNumber reads it except that its "." and ","
// are read by the typed-number rules under `decimal` ("1,500" is 1500 under a decimal point, 1.5
// under a decimal comma) and a blank between digits must group thousands ("1 500");
// std::nullopt when those rules find the number unclear ("1.234,5" under a decimal point, "150 30")
// or not yet whole ("1,234,5").
std::optional<double> typedNumber(QStringView text, platform::TypedNumber::Decimal decimal);

// The integer a text begins with, by the same rule (the fraction is dropped).
int leadingInteger(QStringView text);

// value with the given number of decimals, '.' as the point whatever the locale, the nearest
// decimal of the exact binary value ("%.Nf").
QString fixed(double value, int decimals);

}  // namespace calculator
