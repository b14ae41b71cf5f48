#pragma once

#include "api/HttpClient.h"

#include <QJsonValue>
#include <QString>
#include <optional>

namespace clients {

// The count of new messages on the client book's message button ("home/getnewmsgno", "mtype" "2").
struct NewMessageBadge {
    // The check's "lasttime": the stored time of the newest message seen ("m_2") with every "T" a
    // space; empty when none is stored.
    static QString lasttime(const QJsonValue& stored);
    // The badge an answer sets, or nothing when the badge stays as it is: only an answer whose
    // "errcode" is 0 and whose "data" counts 1 or more sets one. A count of 0, a refusal and a
    // failed exchange (no answer) leave the badge.
    static std::optional<QString> badgeFor(const api::Answer& answer);
};

}  // namespace clients
