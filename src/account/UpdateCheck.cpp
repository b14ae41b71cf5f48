/*
 * Supplies the fields of the update request and turns its answer into a decision for a screen to
 * act on. The version sent and the version compared come from the same function, so the two cannot
 * differ.
 */
#include "account/UpdateCheck.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/core/Config.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QJsonValue>

namespace account {

QString appVersionText()
{
    return platform::Config::current().version();
}

QJsonObject updateRequestFields()
{
    QJsonObject fields;
    fields.insert(QStringLiteral("apptype"), 2);
    fields.insert(QStringLiteral("curversion"), appVersionText());
    return fields;
}

UpdateDecision decideUpdate(const api::Answer& answer)
{
    UpdateDecision d;
    const QJsonValue data = answerValue(answer, QStringLiteral("data"));
    // Error code 1001 wins even when "data" is present; the address and server version then stay
    // empty.
    if (data.isUndefined() || data.isNull() || answerInt(answer, QStringLiteral("errcode")) == 1001) {
        d.kind = UpdateDecision::Kind::ErrorMark;
        // A body that is no JSON object (a captive portal's page) has no message of its own.
        d.message = answer ? answerMessage(answer) : texts::kNetworkError;
        return d;
    }
    const QJsonObject obj = data.toObject();
    d.serverVersion = support::ValidateHelper::judgeisNSStringNull(obj.value(QStringLiteral("version")), 1);
    d.url = support::ValidateHelper::judgeisNSStringNull(obj.value(QStringLiteral("url")), 1);
    // This is text equality, not ordering: against an app at "2.1", both "2.0" and "2.1.0" count
    // as different. "constraint" is read only after a mismatch.
    if (d.serverVersion == appVersionText())
        d.kind = UpdateDecision::Kind::Current;
    else if (support::Values::intValue(obj.value(QStringLiteral("constraint"))) == 1)
        d.kind = UpdateDecision::Kind::Forced;
    else
        d.kind = UpdateDecision::Kind::Optional;
    return d;
}

bool isSiblingBundle(const QString& bundleIdentifier)
{
    const QString sibling = platform::Config::current().value(QStringLiteral("siblingBundleId"), texts::kSiblingBundleId);
    // An empty identifier never matches, even if the configured sibling is empty too.
    return !bundleIdentifier.isEmpty() && bundleIdentifier == sibling;
}

}  // namespace account
