/*
 * Turns one rule object into ready display texts, with "暂无" standing in for blank values. fromRule
 * is a single pass without shared state; it leaves a text unset where the caller should not touch
 * its label.
 */
#include "property/detail/RuleTexts.h"

#include "property/CommissionText.h"
#include "property/RecordValues.h"
#include "support/Values.h"

namespace property {

namespace {
const QString kNone = QStringLiteral("暂无");

// QJsonObject::value gives Undefined for a missing key, so both that and an explicit null count as
// absent.
bool present(const QJsonValue& v) { return !v.isNull() && !v.isUndefined(); }
}  // namespace

// A text such as "2015-06-01 00:00:00" becomes "2015-06-01".
QString RuleTexts::datePart(const QString& text) { return text.left(10); }

RuleTexts RuleTexts::fromRule(const QJsonObject& rule)
{
    RuleTexts t;
    if (rule.isEmpty()) return t;

    const QJsonValue commission = rule.value("commission");
    const QString prefix = QStringLiteral("推荐成交可得佣金");
    // Blank is tested first, so the rate check is reached only with something to show.
    if (textOf(commission).isEmpty()) t.commission = prefix + kNone;
    else if (CommissionText::isRate(commission)) t.commission = prefix + CommissionText::percent(commission, 2);
    else t.commission = prefix + textOf(commission);

    t.guider = support::Values::intValue(rule.value("isguide")) != 0 ? QStringLiteral("是") : QStringLiteral("否");

    const QString reward = textOf(rule.value("guidereward"));
    t.guideWard = reward.isEmpty() ? kNone : reward + QStringLiteral("元");
    t.velmo = textOr(rule.value("velmocoupon"), kNone);

    const QString start = datePart(textOf(rule.value("datestart")));
    const QString end = datePart(textOf(rule.value("dateend")));
    // One missing end is still shown as a range, such as "2015-06-01至暂无"; only when both are
    // missing does the text shrink to "暂无".
    t.content = (start.isEmpty() && end.isEmpty()) ? kNone
                                                   : (start.isEmpty() ? kNone : start) + QStringLiteral("至") +
                                                         (end.isEmpty() ? kNone : end);
    t.last = end.isEmpty() ? kNone : end;

    const QJsonValue deal = rule.value("dealprotect");
    const QJsonValue guide = rule.value("guideprotect");
    const QString guideLine = QStringLiteral("带看客户保护有效期为%1天；").arg(textOr(guide, kNone));
    const QString dealLine = QStringLiteral("客户成交前保护有效期为%1天；").arg(textOr(deal, kNone));
    // Both lines were built above regardless, so presence decides here which are used. With
    // neither value, protect stays unset.
    if (present(deal) && present(guide)) t.protect = guideLine + QStringLiteral("\n") + dealLine;
    else if (present(deal)) t.protect = dealLine;
    else if (present(guide)) t.protect = guideLine;
    return t;
}

}  // namespace property
