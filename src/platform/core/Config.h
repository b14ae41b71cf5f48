#pragma once

#include <QHash>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Configuration: the shipped defaults (resources/config/defaults.json), then a user file, then
// environment variables QORV_<KEY> (key upper-cased, e.g. QORV_APIBASEURL). Server hosts, the
// request key and every outside kit's keys live here; none is compiled in. The keys are those of
// the shipped defaults, each of the kind it has there, and the few the app reads that the
// defaults leave unset ("CFBundleVersion", "startTime", text). The environment holds variables of other
// tools too (scripts, tests, benchmarks use QORV_ names of their own), so a QORV_ variable that
// names no key is none of the app's business and is left alone.
class Config {
public:
    Config() = default;
    explicit Config(QJsonObject values) : m_values(std::move(values)) {}

    // Whether a user file that is not there is an error (one named on the command line) or not
    // (the user's usual file, which most users never make).
    enum class UserFile { Optional, Required };
    // Loads defaults from the resource file, overlays the user file (when it exists) and the
    // environment. A user file that exists but cannot be read, is empty, is not JSON (the message
    // gives the line and column) or is not an object, that has a misspelt key (one the app does
    // not know that resembles a known key, which the message names) or a value of the wrong kind,
    // and a required one that is missing, load nothing: `error` then names the file and says what
    // is wrong. Any other key the app does not know (a note: a key beginning with "_" or "//",
    // such as "_comment" or a key switched off by hand, "_apiBaseUrl"; a key of a newer release)
    // is ignored and named in `warnings`. Text keys take text or a number; null is no
    // value (the shipped one is dropped too); "fixedLocation" also takes [latitude, longitude],
    // read as "latitude,longitude". A list key cannot be set from the environment.
    static std::optional<Config> load(const QString& userFile, UserFile kind, const QProcessEnvironment& env,
                                      QString* error, QStringList* warnings = nullptr);
    // The shipped defaults only.
    static Config defaults();

    QString value(const QString& key, const QString& fallback = QString()) const;
    bool contains(const QString& key) const { return m_values.contains(key); }
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }
    const QJsonObject& values() const { return m_values; }
    // Where the key's value came from, for messages: the user file's path, the environment
    // variable's name, or empty for the shipped defaults (and values set in code).
    QString origin(const QString& key) const { return m_origins.value(key); }

    // Well-known keys.
    QString apiBaseUrl() const { return value("apiBaseUrl"); }   // ends with "/app/v1/"
    QString apiHost() const { return value("apiHost"); }         // host of "/qorvagent/html/…"
    QString webHost() const { return value("webHost"); }         // host of "/qorv/html/…"
    QString imageHost() const { return value("imageHost"); }     // host of "/app/html/news.html" and image paths
    QString requestKey() const { return value("requestKey"); }
    QString version() const { return value("version", "1.0.15.2"); }

    // The configuration in use by the app. Set by Application at start; tests may replace it.
    static const Config& current();
    static void setCurrent(const Config& config);

private:
    QJsonObject m_values;
    QHash<QString, QString> m_origins;
};

}  // namespace platform
