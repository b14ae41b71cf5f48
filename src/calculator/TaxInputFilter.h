#pragma once

#include <QString>

namespace calculator {

// Whether a change to one of the tax form's fields may happen, and the message (shown with the
// progress indicator's error mark) when it may not. An empty message with a refusal refuses
// silently.
struct FilterDecision {
    bool allowed = true;
    QString message;
};

// The tax form's input rules, judged on the text the change would leave in the field, so a
// paste is held to the same limits as typing. Deleting is always allowed.
//   unit price: at most 5 characters, digits only;
//   area: digits and one ".", at most 4 digits before the point and 2 after it.
class TaxInputFilter {
public:
    enum class Field { UnitPrice, Area };

    // The change from oldText to newText.
    static FilterDecision judge(Field field, const QString& oldText, const QString& newText);
    // The change that replaces `length` characters at `start` of oldText by `replacement`.
    static FilterDecision judgeReplacement(Field field, const QString& oldText, int start, int length,
                                           const QString& replacement);
};

}  // namespace calculator
