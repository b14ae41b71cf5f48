#include "platform/core/Config.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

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
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot be read (") + f.errorString() + u')');
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(lineAndColumn(bytes, parse.offset) + QStringLiteral(": ") + parse.errorString());
    if (!doc.isObject()) return fail(QStringLiteral("is not a JSON object"));
    return doc.object();
}
}  // namespace

Config Config::defaults()
{
    return Config(readObject(QStringLiteral(":/config/defaults.json")));
}

std::optional<Config> Config::load(const QString& userFile, UserFile kind, const QProcessEnvironment& env,
                                   QString* error)
{
    QJsonObject values = readObject(QStringLiteral(":/config/defaults.json"));
    if (!userFile.isEmpty()) {
        const std::optional<QJsonObject> user = readUserFile(userFile, kind, error);
        if (!user) return std::nullopt;
        for (auto it = user->begin(); it != user->end(); ++it) values.insert(it.key(), it.value());
    }
    // Every known key may be overridden as QORV_<KEY>.
    const QStringList keys = values.keys();
    for (const QString& key : keys) {
        const QString name = QStringLiteral("QORV_") + key.toUpper();
        if (env.contains(name)) values.insert(key, env.value(name));
    }
    return Config(values);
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
