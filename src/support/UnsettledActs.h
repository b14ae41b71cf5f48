#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace support {

// The broker's acts whose answer was lost (the exchange failed, or its answer could not be read):
// the server may have taken them or not. Each is known by its request path and a key of the
// screen's own naming what it acts on (a car booking its property and client, an income its id, an
// added client its number), with the fields it went out with. They are kept for the broker signed in
// (or, before a sign-in, for the number a registration or reset names in its key) while the app
// runs, so that the same act made again, on the same form or on one opened anew, is known as the
// same act: it goes out as it went the first time, and a refusal that says it was taken already
// is the news that the first try went through. Nothing is written to disk.
class UnsettledActs {
public:
    // An act went out and no readable answer came back.
    static void lost(const QString& path, const QString& key, const QJsonObject& fields = {});
    // An answer came (done, or refused): the act is known, no longer unsettled.
    static void settled(const QString& path, const QString& key);
    // The fields of the unsettled act of this path and key, if there is one.
    static std::optional<QJsonObject> find(const QString& path, const QString& key);
    // Whether every key given is of an unsettled act of this path (none given: no).
    static bool allUnsettled(const QString& path, const QStringList& keys);
    // Every broker's acts go (a test's fresh start).
    static void forgetAll();
};

}  // namespace support
