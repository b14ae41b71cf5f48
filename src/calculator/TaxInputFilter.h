#pragma once

#include "platform/core/TypedNumber.h"

#include <QString>

namespace calculator {

// Whether a change to one of the tax form's fields may happen, and the message (shown with the
// progress indicator's error mark) when it may not. An empty message with a refusal refuses
// silently.
struct FilterDecision {
    bool allowed = true;
    QString message;
};

// The tax form's input rules, judged on the number the change would leave in the field, so a
// paste is held to the same limits as typing. Deleting is always allowed.
//   unit price: a whole number of at most 5 digits;
//   area: at most 4 digits before the point and 2 after it.
// The number is read by the typed-number rules under `decimal`, so "25,000" is a price of five
// digits under a decimal point; a text on its way to an allowed number ("25," before "000") is
// allowed, and so is a blank typed after a digit that may still group thousands ("25 0" before
// "00"). A text with other characters than digits, "." and "," and such blanks is refused.
class TaxInputFilter {
public:
    enum class Field { UnitPrice, Area };
    using Decimal = platform::TypedNumber::Decimal;

    // The change from oldText to newText.
    static FilterDecision judge(Field field, const QString& oldText, const QString& newText,
                                Decimal decimal = platform::TypedNumber::desktopDecimal());
    // The change that replaces `length` characters at `start` of oldText by `replacement`.
    static FilterDecision judgeReplacement(Field field, const QString& oldText, int start, int length,
                                           const QString& replacement,
                                           Decimal decimal = platform::TypedNumber::desktopDecimal());
};

}  // namespace calculator
