#include "calculator/TaxInputFilter.h"

#include "calculator/CalculatorTexts.h"

#include <algorithm>

namespace calculator {

namespace {

bool isInputDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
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

FilterDecision judgeUnitPrice(const QString& text)
{
    // The length is judged before the characters, so a sixth character of any kind gets the
    // length message.
    if (text.size() > 5)
        return refuse(texts::kFilterUnitPriceLength);
    if (!std::all_of(text.begin(), text.end(), isInputDigit))
        return refuse(texts::kFilterDigitsOnly);
    return {};
}

FilterDecision judgeArea(const QString& text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isInputDigit(c) || c == u'.'; }))
        return refuse(texts::kFilterDigitsOnly);
    if (text.count(u'.') > 1)
        return refuse(nullptr);
    const qsizetype point = text.indexOf(u'.');
    const qsizetype integerDigits = point < 0 ? text.size() : point;
    if (integerDigits > 4)
        return refuse(texts::kFilterAreaLength);
    if (point >= 0 && text.size() - point - 1 > 2)
        return refuse(texts::kFilterAreaDecimals);
    return {};
}

}  // namespace

FilterDecision TaxInputFilter::judge(Field field, const QString& oldText, const QString& newText)
{
    // Deleting is always allowed, so the broker can always get back to an empty field.
    if (insertedText(oldText, newText).isEmpty())
        return {};
    // A return key arrives as a newline; it is allowed and takes no place in the number.
    QString text = newText;
    text.remove(u'\n');
    return field == Field::UnitPrice ? judgeUnitPrice(text) : judgeArea(text);
}

FilterDecision TaxInputFilter::judgeReplacement(Field field, const QString& oldText, int start, int length,
                                                const QString& replacement)
{
    if (replacement.isEmpty())
        return {};
    const qsizetype from = std::clamp<qsizetype>(start, 0, oldText.size());
    const qsizetype count = std::clamp<qsizetype>(length, 0, oldText.size() - from);
    QString newText = oldText;
    newText.replace(from, count, replacement);
    QString text = newText;
    text.remove(u'\n');
    return field == Field::UnitPrice ? judgeUnitPrice(text) : judgeArea(text);
}

}  // namespace calculator
