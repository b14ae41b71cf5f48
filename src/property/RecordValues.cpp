/*
 * Reduces JSON values and stored settings to display text through textOf, which the other two
 * functions build on.
 */
#include "property/RecordValues.h"

#include "support/ValidateHelper.h"

namespace property {

QString textOf(const QJsonValue& value)
{
    // Containers are turned away before the helper is asked for a text.
    if (value.isArray() || value.isObject())
        return QString();
    return support::ValidateHelper::judgeisNSStringNull(value, 1);
}

QString textOr(const QJsonValue& value, const QString& fallback)
{
    const QString text = textOf(value);
    // Only an empty text is replaced, so "0" stays "0".
    return text.isEmpty() ? fallback : text;
}

}  // namespace property

namespace property {
QString textOfStored(const QString& key)
{
    return textOf(support::ValidateHelper::readUserDefaultObjectValueForKey(key));
}
}  // namespace property
