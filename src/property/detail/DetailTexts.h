#pragma once

#include <QJsonValue>
#include <QString>

namespace property {

// The texts of the building detail's small cells, decided without widgets.
struct DetailTexts {
    // The commission cell's first line from the rule's commission and viewing reward. A rate
    // (below 1) always shows as a percentage with two decimals; a missing value leaves its part out.
    static QString commissionLine(const QJsonValue& commission, const QJsonValue& guidereward);
    // The coupon, or "暂无" when there is none.
    static QString couponLine(const QString& velmocoupon);
    // A fact as shown: the text, or "暂无" when it is missing.
    static QString fact(const QString& value);
    // The average price line: "9731元/平" ("暂无元/平" when missing).
    static QString averagePriceLine(const QString& averageprice);
    // The address label sits lower when the address takes two lines.
    static qreal addressTop(const QString& addressText);
};

}  // namespace property
