#include "support/SeenFigures.h"

#include "support/Session.h"

#include <QHash>

namespace support {

namespace {

QHash<QString, QHash<QString, QString>>& figures()
{
    static QHash<QString, QHash<QString, QString>> all;
    return all;
}

// The signed-in broker, by the id the login gave and the name signed in with; empty when no one is.
QString broker()
{
    const QString id = Session::userId(), name = Session::loginName();
    if (id.isEmpty() && name.isEmpty()) return {};
    return id + QLatin1Char('\n') + name;
}

}  // namespace

void SeenFigures::remember(const QString& name, const QString& value)
{
    const QString who = broker();
    if (who.isEmpty()) return;
    figures()[who].insert(name, value);
}

std::optional<QString> SeenFigures::lastSeen(const QString& name)
{
    const auto mine = figures().constFind(broker());
    if (mine == figures().constEnd()) return std::nullopt;
    const auto it = mine->constFind(name);
    if (it == mine->constEnd()) return std::nullopt;
    return *it;
}

QString SeenFigures::shown(const QString& name) { return lastSeen(name).value_or(unknown()); }

void SeenFigures::forget(const QString& name)
{
    const auto mine = figures().find(broker());
    if (mine != figures().end()) mine->remove(name);
}

void SeenFigures::forgetAll() { figures().clear(); }

}  // namespace support
