#pragma once

#include "api/Answer.h"

#include <QJsonObject>
#include <QString>

namespace property {

// ---- Recommending one client to a property ----

// The confirmation question: names the client when a name was given.
QString recommendQuestion(const QString& clientName);

// What the progress indicator shows after a recommendation: success only for "result" 1 with
// "errcode" 0; any other answer (none too) is a refusal.
struct MarkOutcome {
    bool success = false;
    QString text;
    // A refusal in an answer ("result" 1, "errcode" not 0): the server holds something the screens
    // may not show. `alreadyRecommended`: the refusal says the client is recommended to the
    // property already (errcode 1002).
    bool answeredRefusal = false;
    bool alreadyRecommended = false;
};
MarkOutcome recommendAnswered(const api::Answer& answer);
MarkOutcome recommendFailed();

// ---- The shop star of a distribution row ----

// The fields of "user/addcollectedhouse": the building's "sid" and "addorrm" "True" to add it to
// the shop (the star was off) or "False" to take it out (the star was on).
QJsonObject starRequestFields(const QString& sid, bool wasOn);

// What a star answer means. The star is set from the direction that was sent, never flipped, so
// a late or repeated answer cannot turn it the wrong way.
struct StarOutcome {
    bool accepted = false;
    bool nowOn = false;     // the star's state after the answer
    MarkOutcome mark;       // "收藏成功" / "删除成功" or the error of that direction
    // No readable answer came: the server may have made the change.
    bool lost = false;
};
StarOutcome starAnswered(bool wasOn, const api::Answer& answer);
StarOutcome starFailed(bool wasOn);
StarOutcome starLost(bool wasOn);

// Whether a list answer counts: "result" 1 and "errcode" 0. Otherwise the alert shows "message".
struct ListAnswer {
    bool exchangeOk = false;   // the exchange itself succeeded
    bool resultOk = false;     // "result" 1
    bool accepted = false;     // "result" 1 and "errcode" 0
    QString message;
};
ListAnswer readListAnswer(bool status, const api::Answer& answer);

}  // namespace property
