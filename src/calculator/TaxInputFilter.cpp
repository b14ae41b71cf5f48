#include "calculator/TaxInputFilter.h"

#include "calculator/CalculatorTexts.h"
#include "platform/core/NumberReader.h"

#include <algorithm>

namespace calculator {

namespace {

using platform::NumberReader;
using platform::TypedNumber;

bool isInputDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A blank typed after a digit may group thousands, as a comma may.
bool isNumberCharacter(QChar c)
{
    return isInputDigit(c) || c == u'.' || c == u',' || c == u' ';
}

FilterDecision refuse(const char* message)
{
    return {false, message ? QString::fromUtf8(message) : QString()};
}

// The characters that the change puts in (empty for a pure deletion).
QString insertedText(const QString& oldText, const QString& newText)
{
    const qsizetype shorter = std::min(oldText.size(), newText.size());
    qsizetype prefix = 0;
    while (prefix < shorter && oldText[prefix] == newText[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
        ++suffix;
    return newText.mid(prefix, newText.size() - prefix - suffix);
}

// The number the text reads as, or else the first one it is on its way to, for the message of a
// refusal ("1,234,5" under a decimal point: 1234500, too long for a price); empty when none.
std::optional<QString> numberFor(const QString& text, TypedNumber::Decimal decimal)
{
    std::optional<QString> found;
    NumberReader::mayBecome(text, decimal, [&found](const QString& plain) {
        found = plain;
        return true;
    });
    return found;
}

// The length is judged before the point, so a sixth character of any kind gets the length message.
const char* unitPriceFault(const QString& plain)
{
    if (plain.size() > 5)
        return texts::kFilterUnitPriceLength;
    if (plain.contains(u'.'))
        return texts::kFilterDigitsOnly;
    return nullptr;
}

const char* areaFault(const QString& plain)
{
    const qsizetype point = plain.indexOf(u'.');
    const qsizetype integerDigits = point < 0 ? plain.size() : point;
    if (integerDigits > 4)
        return texts::kFilterAreaLength;
    if (point >= 0 && plain.size() - point - 1 > 2)
        return texts::kFilterAreaDecimals;
    return nullptr;
}

FilterDecision judgeText(TaxInputFilter::Field field, const QString& text, TypedNumber::Decimal decimal)
{
    const bool price = field == TaxInputFilter::Field::UnitPrice;
    if (!std::all_of(text.begin(), text.end(), isNumberCharacter)) {
        if (price && text.size() > 5)
            return refuse(texts::kFilterUnitPriceLength);
        return refuse(texts::kFilterDigitsOnly);
    }
    const auto fault = price ? unitPriceFault : areaFault;
    if (NumberReader::mayBecome(text, decimal, [fault](const QString& plain) { return fault(plain) == nullptr; }))
        return {};
    // A text that is no number whatever follows (a second point) is refused without a word in the
    // area, as it always was, and with the digits message in the price.
    const std::optional<QString> number = numberFor(text, decimal);
    if (!number)
        return refuse(price ? texts::kFilterDigitsOnly : nullptr);
    return refuse(fault(*number));
}

}  // namespace

FilterDecision TaxInputFilter::judge(Field field, const QString& oldText, const QString& newText, Decimal decimal)
{
    // Deleting is always allowed, so the broker can always get back to an empty field.
    if (insertedText(oldText, newText).isEmpty())
        return {};
    // A return key arrives as a newline; it is allowed and takes no place in the number.
    QString text = newText;
    text.remove(u'\n');
    return judgeText(field, text, decimal);
}

FilterDecision TaxInputFilter::judgeReplacement(Field field, const QString& oldText, int start, int length,
                                                const QString& replacement, Decimal decimal)
{
    if (replacement.isEmpty())
        return {};
    const qsizetype from = std::clamp<qsizetype>(start, 0, oldText.size());
    const qsizetype count = std::clamp<qsizetype>(length, 0, oldText.size() - from);
    QString newText = oldText;
    newText.replace(from, count, replacement);
    QString text = newText;
    text.remove(u'\n');
    return judgeText(field, text, decimal);
}

}  // namespace calculator
