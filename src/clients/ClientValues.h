#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace clients {

// How the client screens read answer values for display. A missing, null or blank value reads as
// empty text, a list or an object where text was expected reads as empty text too (never as its
// printed description), and numbers read whatever kind the server sent them as.
struct ClientValues {
    // The display text of a value: text as it is, a number in its shortest form, true/false "1"/"0".
    static QString text(const QJsonValue& value);
    static QString text(const QJsonObject& object, const char* key) { return text(object.value(QLatin1String(key))); }
    // The integer of a number or of numeric text; anything else 0.
    static qint64 integer(const QJsonValue& value);
    static qint64 integer(const QJsonObject& object, const char* key) { return integer(object.value(QLatin1String(key))); }
    // The number of a number or of numeric text; anything else 0.
    static double number(const QJsonValue& value);
    // A decimal integer as text ("%d").
    static QString integerText(qint64 value);
};

}  // namespace clients
