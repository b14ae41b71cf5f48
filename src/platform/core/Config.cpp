#include "platform/core/Config.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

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
}  // namespace

Config Config::defaults()
{
    return Config(readObject(QStringLiteral(":/config/defaults.json")));
}

Config Config::load(const QString& userFile, const QProcessEnvironment& env)
{
    QJsonObject values = readObject(QStringLiteral(":/config/defaults.json"));
    if (!userFile.isEmpty()) {
        const QJsonObject user = readObject(userFile);
        for (auto it = user.begin(); it != user.end(); ++it) values.insert(it.key(), it.value());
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
