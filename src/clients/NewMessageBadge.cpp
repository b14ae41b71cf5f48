/*
 * Prepares the time sent with a new-message check and decides from the answer whether the badge
 * changes.
 */
#include "clients/NewMessageBadge.h"

#include "clients/ClientValues.h"

namespace clients {

QString NewMessageBadge::lasttime(const QJsonValue& stored)
{
    if (stored.isUndefined()) return {};
    QString text = ClientValues::text(stored);
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return text;
}

std::optional<QString> NewMessageBadge::badgeFor(const api::Answer& answer)
{
    // Has to come first: the reads below dereference the answer.
    if (!answer) return std::nullopt;
    if (ClientValues::integer(*answer, "errcode") != 0) return std::nullopt;
    const qint64 count = ClientValues::integer(*answer, "data");
    if (count < 1) return std::nullopt;
    return ClientValues::integerText(count);
}

}  // namespace clients
