#include "platform/core/Config.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
Config& currentConfig()
{
    static Config config = Config::defaults();
    return config;
}

QJsonObject readObject(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto doc = QJsonDocument::fromJson(f.readAll());
    return doc.isObject() ? doc.object() : QJsonObject{};
}

// "line 3, column 7" of a byte offset, counting characters, not bytes, within the line.
QString lineAndColumn(const QByteArray& text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    int line = 1, column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// The user file's values, or why they cannot be had.
std::optional<QJsonObject> readUserFile(const QString& path, Config::UserFile kind, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<QJsonObject> {
        if (error) *error = path + QStringLiteral(": ") + why;
        return std::nullopt;
    };
    if (!QFileInfo::exists(path)) {
        if (kind == Config::UserFile::Optional) return QJsonObject{};
        return fail(QStringLiteral("no such file"));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot be read (") + f.errorString() + u')');
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot be read (") + f.errorString() + u')');
    // An editor's byte order mark is no part of the text: the columns of line 1 count without it.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.trimmed().isEmpty()) return fail(QStringLiteral("is empty; it must hold a JSON object such as {}"));
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(lineAndColumn(bytes, parse.offset) + QStringLiteral(": ") + parse.errorString());
    if (!doc.isObject()) return fail(QStringLiteral("is not a JSON object"));
    return doc.object();
}

// Edits (insertions, deletions, replacements) between two keys, letter case aside.
qsizetype editDistance(const QString& a, const QString& b)
{
    const QString x = a.toLower(), y = b.toLower();
    std::vector<qsizetype> row(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j) row[j] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// A note, by how JSON writers mark one: "_comment", or a key switched off by hand ("_apiBaseUrl",
// "//webHost"). It resembles the key it was made from on purpose, and is never a typo of it.
bool isNote(const QString& key)
{
    return key.startsWith(QLatin1Char('_')) || key.startsWith(QLatin1String("//"));
}

// The known key a misspelt one most resembles, or none when none is close (or it is a note).
QString resemblingKey(const QString& key, const QJsonObject& known)
{
    if (isNote(key)) return QString();
    QString best;
    qsizetype bestDistance = std::max<qsizetype>(2, key.size() / 4) + 1;
    for (auto it = known.begin(); it != known.end(); ++it) {
        const qsizetype d = editDistance(key, it.key());
        if (d < bestDistance) {
            bestDistance = d;
            best = it.key();
        }
    }
    return best;
}

QString kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// The keys the app knows: the shipped ones, and those it reads that the defaults leave unset
// (the bundle's build number, which the store's version check compares; the moment the app's
// clock starts at), each with a value of its kind.
QJsonObject knownKeys(const QJsonObject& shipped)
{
    QJsonObject known = shipped;
    known.insert(QStringLiteral("CFBundleVersion"), QString());
    known.insert(QStringLiteral("startTime"), QString());
    return known;
}

// The user file's value of a known key as the app reads it, or why it is of the wrong kind.
std::optional<QJsonValue> takeValue(const QString& key, const QJsonValue& value, const QJsonValue& shipped,
                                    QString* why)
{
    // No value, as the key's absence would be.
    if (value.isNull()) return value;
    if (shipped.isArray()) {
        if (value.isArray()) return value;
        *why = QStringLiteral("must be a list ([...]), not ") + kindName(value);
        return std::nullopt;
    }
    if (value.isString() || value.isDouble()) return value;
    if (key == QLatin1String("fixedLocation") && value.isArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() == 2 && pair[0].isDouble() && pair[1].isDouble())
            // The numbers as JSON writes them: the shortest text that reads back as each.
            return QString::fromUtf8(QJsonDocument(pair).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        *why = QStringLiteral("must be \"latitude,longitude\" or [latitude, longitude], two numbers");
        return std::nullopt;
    }
    *why = QStringLiteral("must be text in double quotes, not ") + kindName(value);
    return std::nullopt;
}
}  // namespace

Config Config::defaults()
{
    return Config(readObject(QStringLiteral(":/config/defaults.json")));
}

std::optional<Config> Config::load(const QString& userFile, UserFile kind, const QProcessEnvironment& env,
                                   QString* error, QStringList* warnings)
{
    const QJsonObject shipped = readObject(QStringLiteral(":/config/defaults.json"));
    const QJsonObject known = knownKeys(shipped);
    Config config(shipped);
    if (!userFile.isEmpty()) {
        const std::optional<QJsonObject> user = readUserFile(userFile, kind, error);
        if (!user) return std::nullopt;
        for (auto it = user->begin(); it != user->end(); ++it) {
            const QString key = it.key();
            QString why;
            if (!known.contains(key)) {
                // A misspelt key would leave the shipped value (and its server) in use, unseen. A
                // key like no known one is someone's note or a newer release's key: the previous
                // releases took it, and so does this one.
                const QString like = resemblingKey(key, known);
                if (like.isEmpty()) {
                    if (warnings)
                        *warnings << userFile + QStringLiteral(": unknown key \"%1\" is ignored").arg(key);
                    continue;
                }
                why = QStringLiteral("unknown key \"%1\" (did you mean \"%2\"?)").arg(key, like);
            } else if (const auto value = takeValue(key, it.value(), known.value(key), &why)) {
                if (value->isNull())
                    config.m_values.remove(key);
                else
                    config.m_values.insert(key, *value);
                config.m_origins.insert(key, userFile);
                continue;
            } else {
                why = QStringLiteral("\"%1\" ").arg(key) + why;
            }
            if (error) *error = userFile + QStringLiteral(": ") + why;
            return std::nullopt;
        }
    }
    // Every known key may be overridden as QORV_<KEY>.
    for (auto it = known.begin(); it != known.end(); ++it) {
        const QString name = QStringLiteral("QORV_") + it.key().toUpper();
        if (!env.contains(name)) continue;
        if (it.value().isArray()) {
            if (error) *error = name + QStringLiteral(": \"%1\" is a list and cannot be set from the environment").arg(it.key());
            return std::nullopt;
        }
        config.m_values.insert(it.key(), env.value(name));
        config.m_origins.insert(it.key(), name);
    }
    return config;
}

QString Config::value(const QString& key, const QString& fallback) const
{
    const QJsonValue v = m_values.value(key);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    return fallback;
}

const Config& Config::current() { return currentConfig(); }
void Config::setCurrent(const Config& config) { currentConfig() = config; }

}  // namespace platform
