#include "rules/ScreenRules.h"

#include "platform/views/AlertView.h"

#include <QMap>
#include <QRegularExpression>

namespace qorvtest::rules {

bool looksPrinted(const QString& text)
{
    if (text.contains(QLatin1String("<null>")) || text.contains(QLatin1String("(null)"))) return true;
    static const QRegularExpression printed(QStringLiteral(
        // a line that is only an opening bracket ("(\n    a,\n)" or "{\n    k = v;\n}"), a key = value;
        // line, or Qt's own printing of a JSON value or a variant
        R"((^|\n)\s*[\(\{\[]\s*\n|\n\s*\w+ = .*;\s*(\n|$)|QJson(Value|Array|Object|Document)\(|QVariant(Map|List)?\()"
        // anywhere in a text, glued to other words or not: an empty list or object ("[]13800138000"
        // is a list printed where a city belongs), a list of objects, texts, lists or plain values,
        // an object with a quoted key. A lone number in brackets is not one: a city the server sends
        // as a number shows as that number before the phone ("[0]13800138000").
        R"(|\[\s*\]|\{\s*\}|\[\s*[\{\["]|\[\s*(null|true|false)\s*(,|\])|\[\s*-?\d+(\.\d+)?\s*,|\{\s*"[^"]*"\s*:)"));
    return printed.match(text).hasMatch();
}

QStringList alertsSaidTwice()
{
    QMap<QString, int> boxes;
    QStringList order;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        const QString words = QStringLiteral("\"%1\" / \"%2\"").arg(alert->title(), alert->message());
        if (!boxes.contains(words)) order << words;
        ++boxes[words];
    }
    QStringList misses;
    for (const QString& words : order)
        if (boxes.value(words) > 1) misses << QStringLiteral("%1 alerts up at once say %2").arg(boxes.value(words)).arg(words);
    return misses;
}

}  // namespace qorvtest::rules
