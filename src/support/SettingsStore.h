#pragma once

#include "platform/core/WriteError.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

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
// open() and close(), and when the process ends. A save that fails (a full disk, a folder that
// takes no writes) says so once, with the system's reason, and stays due: the next save and
// flush() try again. The file is the settings of one running app:
// the launcher lets one copy of the app run per data folder. The secrets ("pa", "lpassword", "usercod") never reach the file: they go to the
// secret store, and callers read and write them like any other key. The secret store's stored
// secrets are read in the background (a keyring may be slow, locked or silent): until they have
// arrived a secret reads as what this run wrote, or as nothing. The file names (never holds) the
// secrets whose latest value the secret store could not store yet; the next open() finds them
// there and removes what the store holds for them, so a start never uses a secret the last run
// knew was out of date.
class SettingsStore {
public:
    static SettingsStore& instance();

    // Why the file's folder may not be written now (another copy of the app holds it, or it
    // cannot be written, with the system's error of the write that failed); empty when it may.
    using WriteCheck = std::function<platform::WriteError()>;
    // Loads the file (a missing or unreadable file starts empty; one that exists but cannot be
    // read is kept beside it as "settings.json.unreadable", with a warning), takes the secret
    // store and starts reading its stored secrets, without waiting for them. Until it is called
    // the store keeps everything in memory. Each save first asks `mayWrite` (when given): a save
    // it refuses fails as a full disk does, and stays due. A store that `mayWrite` refuses when
    // it opens (a copy that holds no lock on its folder yet) writes, at its first save, only the
    // keys this run changed, over the file as it is then, since another copy may have saved
    // meanwhile; from then on it saves as any other. An unreadable file is kept aside by that
    // save, before anything replaces it; so is one that could not be copied aside at open (no
    // room for the copy).
    void open(const QString& filePath, std::shared_ptr<platform::SecretStore> secrets, WriteCheck mayWrite = {});
    // Where open() kept a settings file it could not read, or where the first save will keep it
    // (its folder could not be written then, or took no copy); empty when it read the file (or
    // found none). The
    // app tells the broker, who finds himself signed out with no city.
    QString unreadableCopy() const { return m_unreadableCopy; }
    // True once that copy is there; false while it is only where the first save will keep it.
    bool unreadableCopyKept() const { return m_unreadableCopyKept; }
    // Posted when a save fails after the last one succeeded: once while the saves keep failing.
    // Its "error" is the system's reason, "errorCode" its error number (platform::WriteError) and
    // "folder" the folder the file is saved in.
    static constexpr const char* SaveDidFailNotification = "SettingsStoreSaveDidFailNotification";
    // Why the last save failed; empty once one succeeds (and before any was tried).
    platform::WriteError saveError() const { return m_saveError; }
    // True once the secret store's stored secrets have arrived (or it gave up on its storage), and
    // whenever there is no secret store.
    bool secretsLoaded() const { return m_secretsLoaded; }
    // Runs done once the stored secrets have arrived: at once when they have. Forgotten by open()
    // and close().
    void whenSecretsLoaded(std::function<void()> done);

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

    // The person signed in anew: a secret store whose storage the person refused asks it again.
    void retrySecretStorage();

    // The keys whose values live in the secret store.
    static bool isSecretKey(const QString& key);
    static QStringList secretKeys();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    void save();
    // The first save of a store opened without the right to write: m_values becomes the file as
    // it is now with this run's changes over it (an unreadable file kept aside first). False,
    // with why, when the file can be neither read nor kept aside.
    bool mergeIntoFile(platform::WriteError* why);
    // A save failed: said once while the saves keep failing; what is unsaved stays due.
    void saveFailed(const platform::WriteError& why);
    // Saves at the end of this event-loop turn (at once when there is no event loop).
    void saveSoon();
    static QString encodeSecret(const QJsonValue& value);
    static QJsonValue decodeSecret(const QString& text);
    void secretsArrived(quint64 generation);
    void recordOutdatedSecrets();

    QString m_path;
    WriteCheck m_mayWrite;
    QString m_unreadableCopy;
    bool m_unreadableCopyKept = false;
    QJsonObject m_values;
    // Opened without the right to write (or with a damaged file that could not be copied aside
    // yet), and not saved since: the next save merges (mergeIntoFile).
    bool m_late = false;
    // The keys written or removed since the last save.
    QSet<QString> m_changed;
    // Values not in the file yet: written since the last save, or a save that failed.
    bool m_dirty = false;
    bool m_saveQueued = false;
    // The last save failed (and said so once); cleared by the next one that succeeds.
    bool m_saveFailed = false;
    platform::WriteError m_saveError;
    // Owns the pending save, so that a store gone or closed cancels it.
    std::unique_ptr<QObject> m_saveContext;
    std::shared_ptr<platform::SecretStore> m_secrets;
    // Secrets written this run, and those read once the stored ones had arrived.
    mutable QHash<QString, QJsonValue> m_secretCache;
    bool m_secretsLoaded = true;
    // Counts the secret stores opened, so that a store's late answer reaches only its own open().
    quint64 m_secretsGeneration = 0;
    std::vector<std::function<void()>> m_whenSecretsLoaded;
};

}  // namespace support
