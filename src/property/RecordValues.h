#pragma once

#include <QJsonValue>
#include <QString>

namespace property {

// Answer values as the property screens show them. A missing, null or blank value is empty; a
// number is its shortest decimal; true/false are "1"/"0"; a list or an object is empty, never its
// printed description (which would show brackets or "<null>").
QString textOf(const QJsonValue& value);

// The same, with `fallback` in place of an empty text ("暂无" for texts, "0" for counters).
QString textOr(const QJsonValue& value, const QString& fallback);

}  // namespace property

namespace property {
// A text stored in the settings store under the key ("" when nothing or a non-text is stored).
QString textOfStored(const QString& key);
}  // namespace property
