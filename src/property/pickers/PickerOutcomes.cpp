/*
 * Translates server answers into small result structs: the text to show plus flags that tell the
 * caller what to do next. Nothing here sends a request or touches a screen. The star functions
 * keep no state, so the wasOn used to build a request must be passed again when its answer is
 * read.
 */
#include "property/pickers/PickerOutcomes.h"

#include "property/pickers/PickerTexts.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

namespace property {

namespace t = pickers::texts;
using support::ValidateHelper;
using support::Values;

QString recommendQuestion(const QString& clientName)
{
    return clientName.isEmpty() ? t::kQuestionUnnamed : t::kQuestionNamed.arg(clientName);
}

MarkOutcome recommendAnswered(const api::Answer& answer)
{
    const QJsonObject a = answer.value_or(QJsonObject());
    const bool ok = Values::intValue(a.value(QStringLiteral("result"))) == 1
                    && Values::intValue(a.value(QStringLiteral("errcode"))) == 0 && answer.has_value();
    if (ok) return MarkOutcome{true, t::kRecommended};
    MarkOutcome out{false, t::kRecommendRefused};
    // With "result" 1, errcode 1002 sets both flags and any other non-zero errcode sets only
    // answeredRefusal; another "result" or no answer sets neither.
    if (answer && Values::intValue(a.value(QStringLiteral("result"))) == 1) {
        out.answeredRefusal = true;
        out.alreadyRecommended = Values::intValue(a.value(QStringLiteral("errcode"))) == 1002;
    }
    return out;
}

MarkOutcome recommendFailed() { return {false, t::kRecommendFailed}; }

QJsonObject starRequestFields(const QString& sid, bool wasOn)
{
    QJsonObject fields;
    fields.insert(QStringLiteral("sid"), sid);
    fields.insert(QStringLiteral("addorrm"), wasOn ? QStringLiteral("False") : QStringLiteral("True"));
    return fields;
}

StarOutcome starAnswered(bool wasOn, const api::Answer& answer)
{
    // A missing answer is split off before the pointer-style access below, which needs a value.
    // With wasOn true, "result" 1 gives nowOn false and 删除成功.
    if (!answer) return starLost(wasOn);
    if (Values::intValue(answer->value(QStringLiteral("result"))) != 1) return starFailed(wasOn);
    StarOutcome out;
    out.accepted = true;
    out.nowOn = !wasOn;
    out.mark = {true, wasOn ? t::kRemoved : t::kAdded};
    return out;
}

// Shows the same star and text as a plain failure; only the flag records that the outcome is
// unknown.
StarOutcome starLost(bool wasOn)
{
    StarOutcome out = starFailed(wasOn);
    out.lost = true;
    return out;
}

StarOutcome starFailed(bool wasOn)
{
    StarOutcome out;
    out.nowOn = wasOn;
    out.mark = {false, wasOn ? t::kRemoveFailed : t::kAddFailed};
    return out;
}

ListAnswer readListAnswer(bool status, const api::Answer& answer)
{
    ListAnswer out;
    // The answer is not read when the exchange failed, so the message is the fixed network text
    // and the three flags stay false.
    if (!status) {
        out.message = t::kNetworkError;
        return out;
    }
    out.exchangeOk = true;
    const QJsonObject a = answer.value_or(QJsonObject());
    out.message = ValidateHelper::judgeisNSStringNull(a.value(QStringLiteral("message")), 1);
    out.resultOk = Values::intValue(a.value(QStringLiteral("result"))) == 1;
    out.accepted = out.resultOk && Values::intValue(a.value(QStringLiteral("errcode"))) == 0;
    return out;
}

}  // namespace property
