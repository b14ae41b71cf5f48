/*
 * Composes the display lines of small cells from raw values, with one shared text standing in for
 * missing ones.
 */
#include "property/detail/DetailTexts.h"

#include "property/CommissionText.h"
#include "property/PropertyTexts.h"
#include "property/RecordValues.h"

namespace property {

QString DetailTexts::commissionLine(const QJsonValue& commission, const QJsonValue& guidereward)
{
    // The texts only decide which parts are present; whether the commission is a rate is judged on
    // the raw value. A rate takes no 元, while an amount of 5000 with a reward of 200 gives
    // "推荐成交可得佣金5000元，带看佣金200元".
    const QString c = textOf(commission);
    const QString g = textOf(guidereward);
    const QString head = QStringLiteral("推荐成交可得佣金");
    if (!c.isEmpty()) {
        const bool rate = CommissionText::isRate(commission);
        const QString amount = rate ? CommissionText::percent(commission, 2) : c;
        if (g.isEmpty()) return head + amount;
        return head + amount + (rate ? QString() : QStringLiteral("元")) + QStringLiteral("，带看佣金") + g +
               QStringLiteral("元");
    }
    if (!g.isEmpty()) return QStringLiteral("带看佣金") + g;
    return QString::fromUtf8(texts::kNone);
}

QString DetailTexts::couponLine(const QString& velmocoupon) { return fact(velmocoupon); }

QString DetailTexts::fact(const QString& value)
{
    return value.isEmpty() ? QString::fromUtf8(texts::kNone) : value;
}

QString DetailTexts::averagePriceLine(const QString& averageprice)
{
    return fact(averageprice) + QStringLiteral("元/平");
}

// Goes by the number of characters, not by measured width: 18 give 88, 19 give 95.
qreal DetailTexts::addressTop(const QString& addressText) { return addressText.size() < 19 ? 88 : 95; }

}  // namespace property
