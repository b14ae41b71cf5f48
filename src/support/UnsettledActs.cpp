#include "support/UnsettledActs.h"

#include "support/Session.h"

#include <QHash>

namespace support {

namespace {

QHash<QString, QJsonObject>& acts()
{
    static QHash<QString, QJsonObject> all;
    return all;
}

// One act: the broker signed in (by the id the login gave and the name signed in with; empty when
// no one is), the path and the key.
QString slot(const QString& path, const QString& key)
{
    return Session::userId() + QLatin1Char('\n') + Session::loginName() + QLatin1Char('\n') + path
           + QLatin1Char('\n') + key;
}

}  // namespace

void UnsettledActs::lost(const QString& path, const QString& key, const QJsonObject& fields)
{
    acts().insert(slot(path, key), fields);
}

void UnsettledActs::settled(const QString& path, const QString& key) { acts().remove(slot(path, key)); }

std::optional<QJsonObject> UnsettledActs::find(const QString& path, const QString& key)
{
    const auto it = acts().constFind(slot(path, key));
    if (it == acts().constEnd()) return std::nullopt;
    return *it;
}

bool UnsettledActs::allUnsettled(const QString& path, const QStringList& keys)
{
    if (keys.isEmpty()) return false;
    for (const QString& key : keys)
        if (!acts().contains(slot(path, key))) return false;
    return true;
}

void UnsettledActs::forgetAll() { acts().clear(); }

}  // namespace support
