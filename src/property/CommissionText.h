#pragma once

#include <QJsonValue>
#include <QString>

namespace property {

// Commission figures as the broker reads them. A value below 1 is a rate (a fraction of the
// price) and shows as a percentage; 1 or more is an amount in yuan and shows as the server sent it.
//
// The percentage comes from the decimal the server sent, not from a binary float: its shortest
// text with the point moved two places, rounded half away from zero, in the C locale. So 0.0055
// shows "0.6%" and 0.0125 "1.3%" at one decimal, where a float product would give "0.5%" and
// "1.2%".
class CommissionText {
public:
    // The decimal text of a server value: a number's shortest text, a text's leading number
    // (blanks, sign, digits, fraction, exponent). A missing, null or non-numeric value gives "0".
    static QString decimalText(const QJsonValue& value);

    // The rate with the point moved two places, rounded half away from zero to `decimals`
    // digits, followed by "%": ("0.0055", 1) -> "0.6%", ("0.015", 2) -> "1.50%".
    static QString percent(const QString& decimal, int decimals);
    static QString percent(const QJsonValue& rate, int decimals) { return percent(decimalText(rate), decimals); }

    // True when the value reads below 1, so it is a rate.
    static bool isRate(const QJsonValue& value);

    // A rate as percent(decimals); an amount as the value's text followed by `amountSuffix`.
    static QString rateOrAmount(const QJsonValue& value, int decimals, const QString& amountSuffix);

    // The feed's line "最高佣金 %@/套" for "pricenew": "最高佣金 2.5%/套", "最高佣金 8000元/套",
    // and "最高佣金 0.0%/套" when the value is missing.
    static QString maxCommissionLine(const QJsonValue& pricenew);
};

}  // namespace property
