/*
 * Turns loosely typed JSON answer values into display text and numbers, leaving the conversions
 * themselves to the support helpers.
 */
#include "clients/ClientValues.h"

#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <string>

namespace clients {

QString ClientValues::text(const QJsonValue& value)
{
    // Tested before the helper is called, so a list or an object never reaches it.
    if (value.isArray() || value.isObject()) return QString();
    return support::ValidateHelper::judgeisNSStringNull(value, 1);
}

qint64 ClientValues::integer(const QJsonValue& value) { return support::Values::intValue(value); }

double ClientValues::number(const QJsonValue& value)
{
    if (value.isArray() || value.isObject()) return 0;
    return support::Values::doubleValue(value);
}

QString ClientValues::integerText(qint64 value) { return QString::fromStdString(std::to_string(value)); }

}  // namespace clients
