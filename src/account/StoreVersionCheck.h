#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace account {

// The store-based version check: the app's store record is looked up and its version compared
// with the bundle's. Where to look and which record to ask for are settings ("storeLookupUrl",
// "appStoreId"); an empty lookup address means the check is not configured.
struct StoreVersionDecision {
    enum class Kind {
        NoAnswer,   // not configured, the exchange failed or the record carries no version
        Current,    // the store's version equals the bundle's
        Different,  // any other version: offer the store page
    };
    Kind kind = Kind::NoAnswer;
    QString storeVersion;
    QString storePage;  // the store page to offer for Different (may be empty)
};

// The lookup address with the app's store identifier as "id"; an empty URL when the check is not
// configured or the address is not http(s).
QUrl storeLookupAddress();
// The version the bundle reports ("CFBundleVersion", else the app's version text).
QString bundleVersion();
// Reads the parsed lookup answer: "version" of the first entry of "results".
StoreVersionDecision decideStoreVersion(const QJsonValue& answer, const QString& bundleVersion);

}  // namespace account
