#pragma once

#include "api/Answer.h"

#include <QMap>
#include <QString>

namespace api {

// The one place that decides that the server no longer takes the broker's session. Every answer
// passes here on its way to the screen that asked: one that says the session is gone, to a request
// that carried the stored password, ends the session once, wherever it arrives. The refused
// password and the session value are dropped at once (the server may count each request that
// carries them as a failed login, and lock the number), any spinner goes, and the notification
// kSessionEndedNotification tells the login screen to take the broker back to sign in. Such an
// answer never reaches the screen that asked: its screen goes with the session, and the broker
// hears of it once. Answers of requests sent under a session that has ended since (in flight as it
// ended, or before a logout or a new sign-in) are dropped the same way, and end nothing more.
class SessionGuard {
public:
    // Posted once per ended session; userInfo "message" holds what to tell the broker.
    static inline const QString kSessionEndedNotification = QStringLiteral("SESSIONENDED");
    // What the broker reads when the server's answer has no words of its own.
    static inline const QString kSessionGoneText = QStringLiteral("登录已失效,请重新登录");
    // The server's code for "no session": neither the session value nor the name and password
    // name a broker who may ask this.
    static constexpr int kNoSessionCode = 1009;

    // The session a request goes out under, noted as it is sent: none (0) when it carries no
    // stored password, or when it is a sign-in, whose refusal is the sign-in's to tell.
    struct Ticket {
        quint64 session = 0;
    };
    static Ticket ticketFor(const QString& path, const QMap<QString, QString>& fields);

    // "errcode" 1009 in an answer that did not carry the request out.
    static bool saysSessionGone(const Answer& answer);

    // True when the answer is the guard's and must not be delivered: it says the session is gone,
    // for a request sent under a session. The first such answer of the session in use ends it.
    static bool takes(const Ticket& ticket, const Answer& answer);
};

}  // namespace api
