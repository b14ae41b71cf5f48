#include "api/SessionGuard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

namespace api {

SessionGuard::Ticket SessionGuard::ticketFor(const QString& path, const QMap<QString, QString>& fields)
{
    // A sign-in's refusal (a wrong password, a locked number) is told by whoever signs in.
    if (path == QLatin1String("user/login")) return {};
    // The stored password is laid over every request that may carry it; one without it names no
    // session of the broker's.
    if (fields.value(QStringLiteral("password")).isEmpty()) return {};
    return {support::Session::generation()};
}

bool SessionGuard::saysSessionGone(const Answer& answer)
{
    if (!answer) return false;
    return support::Values::intValue(answer->value(QStringLiteral("errcode"))) == kNoSessionCode &&
           !support::Values::boolValue(answer->value(QStringLiteral("result")));
}

bool SessionGuard::takes(const Ticket& ticket, const Answer& answer)
{
    if (ticket.session == 0 || !saysSessionGone(answer)) return false;
    // Sent under a session that has ended since: the end was told once, and the screen that asked
    // went with it.
    if (ticket.session != support::Session::generation()) return true;
    qCInfo(lcApi) << "the server no longer takes the session: it ends";
    support::Session::sessionEnded();
    // The spinner the asking screen showed, which its answer would have taken down.
    platform::ProgressHUD::dismiss();
    QString message = support::ValidateHelper::judgeisNSStringNull(answer->value(QStringLiteral("message")), 1);
    if (message.trimmed().isEmpty()) message = kSessionGoneText;
    platform::NotificationCenter::defaultCenter().post(kSessionEndedNotification, nullptr,
                                                       {{QStringLiteral("message"), message}});
    return true;
}

}  // namespace api
