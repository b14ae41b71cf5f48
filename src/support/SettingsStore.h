#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;

namespace platform {
class SecretStore;
}

namespace support {

// Everything the app keeps between runs: one JSON file that keeps each value's kind (text,
// number, boolean, null, list, object) and tells a key never written apart from one holding
// null. The file is rewritten whole, atomically and synced, in a file readable by its owner only;
// so that a burst of writes (as at start-up) costs one such save, the writes of one event-loop
// turn are saved together at its end, and whatever is still unsaved is saved by flush(), by
// open() and close(), and when the process ends. The secrets ("pa", "lpassword", "usercod") never reach the file: they go to the
// secret store, and callers read and write them like any other key.
class SettingsStore {
public:
    static SettingsStore& instance();

    // Loads the file (a missing or unreadable file starts empty) and takes the secret store. Until
    // it is called the store keeps everything in memory.
    void open(const QString& filePath, std::shared_ptr<platform::SecretStore> secrets);

    // Stores the value under the key. An Undefined value or an empty key changes nothing.
    void write(const QString& key, const QJsonValue& value);
    // The stored value; Undefined when the key was never written (or was removed).
    QJsonValue read(const QString& key) const;
    bool contains(const QString& key) const;
    void remove(const QString& key);
    QString filePath() const;
    // Saves the writes not saved yet, now.
    void flush();
    // Forgets the file, the secret store and every value: memory only again, as before open().
    void close();

    // The plain flags ("everLaunched", "firstLaunch", "lconstraint").
    bool flag(const QString& key) const;
    void setFlag(const QString& key, bool on);

    // The keys whose values live in the secret store.
    static bool isSecretKey(const QString& key);
    static QStringList secretKeys();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    void save();
    // Saves at the end of this event-loop turn (at once when there is no event loop).
    void saveSoon();
    static QString encodeSecret(const QJsonValue& value);
    static QJsonValue decodeSecret(const QString& text);

    QString m_path;
    QJsonObject m_values;
    bool m_dirty = false;
    // Owns the pending save, so that a store gone or closed cancels it.
    std::unique_ptr<QObject> m_saveContext;
    std::shared_ptr<platform::SecretStore> m_secrets;
    // Secrets already read or written this run, so that the keyring is asked once per key.
    mutable QHash<QString, QJsonValue> m_secretCache;
};

}  // namespace support
