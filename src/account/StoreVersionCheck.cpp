/*
 * Builds the store lookup address from settings and judges the parsed answer against the bundle's
 * version. Nothing is requested here: the address goes out from storeLookupAddress(), and the
 * answer comes back in through decideStoreVersion().
 */
#include "account/StoreVersionCheck.h"

#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "support/ValidateHelper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace account {

namespace {
bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
}  // namespace

QUrl storeLookupAddress()
{
    const platform::Config& config = platform::Config::current();
    QUrl url(config.value(QStringLiteral("storeLookupUrl")).trimmed());
    if (!isWebAddress(url)) return {};
    // The identifier is one encoded query value of its own: whatever it holds, it cannot add or
    // replace another part of the address.
    QUrlQuery query(url);
    // An "id" already in the configured address would otherwise stay beside the new one:
    // "?id=1&country=cn" with identifier 42 becomes "?country=cn&id=42".
    query.removeAllQueryItems(QStringLiteral("id"));
    query.addQueryItem(QStringLiteral("id"),
                       QString::fromLatin1(QUrl::toPercentEncoding(config.value(QStringLiteral("appStoreId")))));
    url.setQuery(query);
    return url;
}

QString bundleVersion()
{
    if (auto* app = platform::Application::instance()) {
        const QString v = app->infoValue(QStringLiteral("CFBundleVersion"));
        if (!v.isEmpty()) return v;
    }
    return platform::Config::current().version();
}

StoreVersionDecision decideStoreVersion(const QJsonValue& answer, const QString& bundleVersion)
{
    StoreVersionDecision d;
    // Qt's JSON accessors give an empty or undefined value for a wrong type or a missing entry, so
    // a null answer or an empty "results" passes through to the check below and ends as NoAnswer.
    const QJsonValue first = answer.toObject().value(QStringLiteral("results")).toArray().at(0);
    const QJsonValue version = first.toObject().value(QStringLiteral("version"));
    // Without a record there is nothing to compare: no answer is not an update.
    if (!version.isString() || version.toString().trimmed().isEmpty()) return d;
    d.storeVersion = version.toString();
    // The versions are compared as text, not by order: "1.0" against "1.0.0" is Different, and so
    // is a store version older than the bundle's.
    if (d.storeVersion == bundleVersion) {
        d.kind = StoreVersionDecision::Kind::Current;
        return d;
    }
    d.kind = StoreVersionDecision::Kind::Different;
    const QString configured = platform::Config::current().value(QStringLiteral("appStoreUrl"));
    // A configured page wins and is taken as it stands. The record's own link is used only when it
    // is a web address; otherwise storePage stays empty.
    if (!configured.isEmpty()) {
        d.storePage = configured;
    } else {
        const QUrl page(first.toObject().value(QStringLiteral("trackViewUrl")).toString());
        if (isWebAddress(page)) d.storePage = page.toString();
    }
    return d;
}

}  // namespace account
