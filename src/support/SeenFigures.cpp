#include "support/SeenFigures.h"

#include "support/Session.h"

#include <QHash>
#include <QLocale>

#include <cmath>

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

QString SeenFigures::figure(const QString& value)
{
    // A text that is no number at all (a word, "--") is shown as it came; only a number that
    // overflows or is not one is refused. Overflow reads as infinite, whatever `ok` says.
    QString t = value.trimmed().toLower();
    if (t.startsWith(u'-') || t.startsWith(u'+')) t.remove(0, 1);
    if (t == QLatin1String("inf") || t == QLatin1String("infinity") || t == QLatin1String("nan")) return unknown();
    const double number = QLocale::c().toDouble(t);
    return std::isfinite(number) ? value : unknown();
}

void SeenFigures::remember(const QString& name, const QString& value)
{
    const QString who = broker();
    if (who.isEmpty()) return;
    if (figure(value) != value) {
        figures()[who].remove(name);
        return;
    }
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
