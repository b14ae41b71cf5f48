#include "support/SettingsStore.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/SecretStore.h"
#include "support/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace support {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The secret keys whose latest value has not reached the secret store's storage (a keyring that
// stayed silent or said no): what the storage holds for them is out of date. Names only.
const QString kOutdatedSecrets = QStringLiteral("outdatedSecrets");

// "settings.json.unreadable", or with a number when an earlier copy is there already.
QString backupPathFor(const QString& filePath)
{
    const QString base = filePath + QStringLiteral(".unreadable");
    QString path = base;
    for (int n = 1; QFileInfo::exists(path); ++n) path = base + QLatin1Char('-') + QString::number(n);
    return path;
}

// What the settings file holds now.
struct FileContents {
    enum class Kind { Missing, Values, Unparsable, Unopenable };
    Kind kind = Kind::Missing;
    QJsonObject values;
    QString openError;  // Unopenable: the system's reason
};

FileContents readContents(const QString& filePath)
{
    FileContents contents;
    QFile file(filePath);
    if (!file.exists()) return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.kind = FileContents::Kind::Unopenable;
        contents.openError = file.errorString();
        return contents;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const bool read = error.error == QJsonParseError::NoError && doc.isObject();
    contents.kind = read ? FileContents::Kind::Values : FileContents::Kind::Unparsable;
    if (read) contents.values = doc.object();
    return contents;
}

// Keeps a file that could not be used beside it, for whoever can still make sense of it, at
// `preferred` when that is free: a copy of one that could be read but not parsed, or the file
// itself, moved, when it could not even be opened (its permissions, or a folder in its place),
// since then it cannot be copied. Where it was kept, or nothing when it could not be.
QString keepAside(const QString& filePath, const FileContents& contents, const QString& preferred = QString())
{
    const QString kept = !preferred.isEmpty() && !QFileInfo::exists(preferred) ? preferred : backupPathFor(filePath);
    if (contents.kind == FileContents::Kind::Unopenable) return QDir().rename(filePath, kept) ? kept : QString();
    if (!QFile::copy(filePath, kept)) return QString();
    QFile::setPermissions(kept, kOwnerOnly);
    return kept;
}
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore()
{
    flush();
}

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

bool SettingsStore::isSecretKey(const QString& key)
{
    return key == QLatin1String("pa") || key == QLatin1String("lpassword") ||
           key == QLatin1String("usercod");
}

void SettingsStore::close()
{
    if (m_secrets)
        m_secrets->setUndeliveredKeysChanged(nullptr);
    flush();
    m_dirty = false;
    m_saveFailed = false;
    m_saveError = {};
    m_path.clear();
    m_mayWrite = nullptr;
    m_late = false;
    m_changed.clear();
    m_unreadableCopy.clear();
    m_unreadableCopyKept = false;
    m_secrets.reset();
    m_values = QJsonObject();
    m_secretCache.clear();
    ++m_secretsGeneration;
    m_secretsLoaded = true;
    m_whenSecretsLoaded.clear();
}

QStringList SettingsStore::secretKeys()
{
    return {QStringLiteral("pa"), QStringLiteral("lpassword"), QStringLiteral("usercod")};
}

void SettingsStore::open(const QString& filePath, std::shared_ptr<platform::SecretStore> secrets, WriteCheck mayWrite)
{
    if (m_secrets)
        m_secrets->setUndeliveredKeysChanged(nullptr);
    flush();
    m_dirty = false;
    m_saveFailed = false;
    m_saveError = {};
    m_path = filePath;
    m_mayWrite = std::move(mayWrite);
    m_secrets = std::move(secrets);
    m_values = QJsonObject();
    m_secretCache.clear();
    const quint64 generation = ++m_secretsGeneration;
    m_secretsLoaded = !m_secrets;
    m_whenSecretsLoaded.clear();
    m_unreadableCopy.clear();
    m_unreadableCopyKept = false;

    // A copy that may not write in the folder when it opens (the folder cannot be written, and
    // the copy holds no lock on it) takes the lock later, and another copy may save meanwhile:
    // its first save writes only what this run changed (save()).
    const platform::WriteError cannotWrite = m_mayWrite ? m_mayWrite() : platform::WriteError();
    m_late = !cannotWrite.isEmpty();
    m_changed.clear();
    const FileContents contents = readContents(filePath);
    if (contents.kind == FileContents::Kind::Values) {
        m_values = contents.values;
    } else if (contents.kind != FileContents::Kind::Missing && m_late) {
        // Nothing can be kept aside now: the file stays as it is, and the first save keeps it
        // aside before it writes. The broker is told now where it will be.
        m_unreadableCopy = backupPathFor(filePath);
        qWarning("The settings file could not be read, and its folder cannot be written now (%s); the app starts "
                 "with empty settings, and once the folder can be written it keeps the file as %s and saves.",
                 qPrintable(cannotWrite.message), qPrintable(QFileInfo(m_unreadableCopy).fileName()));
    } else if (contents.kind != FileContents::Kind::Missing) {
        // The next write replaces the file: what it held is kept beside it.
        const QString why = contents.kind == FileContents::Kind::Unopenable
            ? QStringLiteral("could not be opened (%1)").arg(contents.openError)
            : QStringLiteral("could not be read");
        m_unreadableCopy = keepAside(filePath, contents);
        m_unreadableCopyKept = !m_unreadableCopy.isEmpty();
        if (m_unreadableCopyKept) {
            qWarning("The settings file %s; it was kept as %s and the app starts with empty settings.", qPrintable(why),
                     qPrintable(QFileInfo(m_unreadableCopy).fileName()));
        } else if (contents.kind == FileContents::Kind::Unparsable) {
            // No room for the copy (a disk nearly full): as on a folder that cannot be written,
            // the file stays in place and the first save keeps it aside before it replaces it.
            m_unreadableCopy = backupPathFor(filePath);
            m_late = true;
            qWarning("The settings file could not be read, nor copied aside now; the app starts with empty settings, "
                     "and keeps the file as %s before it saves.",
                     qPrintable(QFileInfo(m_unreadableCopy).fileName()));
        } else {
            // Neither readable nor movable: this run keeps its settings in memory rather than
            // write over what it could not read.
            qWarning("The settings file %s; the app starts with empty settings and does not save them in this run.",
                     qPrintable(why));
            m_path.clear();
        }
    }

    // What the storage holds for secrets the last run changed and could not store is out of date
    // (another broker's, or one signed out since): it is removed, never used, and the broker
    // signs in by hand.
    if (m_secrets) {
        for (const QJsonValue& key : m_values.value(kOutdatedSecrets).toArray()) {
            if (isSecretKey(key.toString()))
                m_secrets->remove(key.toString());
        }
        m_secrets->setUndeliveredKeysChanged([this, generation] {
            if (generation == m_secretsGeneration)
                recordOutdatedSecrets();
        });
    }
    recordOutdatedSecrets();

    // A secret found in the file (written by an older build) moves to the secret store.
    bool moved = false;
    for (const char* key : {"pa", "lpassword", "usercod"}) {
        const QString k = QLatin1String(key);
        if (!m_values.contains(k))
            continue;
        const QJsonValue value = m_values.take(k);
        m_changed.insert(k);
        m_secretCache.insert(k, value);
        if (m_secrets)
            m_secrets->write(k, encodeSecret(value));
        moved = true;
    }
    if (moved)
        save();  // the secrets leave the file at once

    // The first screen never waits for the keyring: its answer comes when it comes.
    if (m_secrets)
        m_secrets->load(secretKeys(), [this, generation] { secretsArrived(generation); });
}

void SettingsStore::recordOutdatedSecrets()
{
    // Kept as the changes happen, not only at the end of the run: a run that is killed leaves
    // the record of what it could not store too.
    const QStringList keys = m_secrets ? m_secrets->undeliveredKeys() : QStringList();
    const QJsonValue record = keys.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonArray::fromStringList(keys);
    if (record == m_values.value(kOutdatedSecrets))
        return;
    if (keys.isEmpty())
        m_values.remove(kOutdatedSecrets);
    else
        m_values.insert(kOutdatedSecrets, record);
    m_changed.insert(kOutdatedSecrets);
    saveSoon();
}

void SettingsStore::retrySecretStorage()
{
    if (m_secrets)
        m_secrets->askAgain();
}

void SettingsStore::secretsArrived(quint64 generation)
{
    if (generation != m_secretsGeneration || m_secretsLoaded)
        return;
    m_secretsLoaded = true;
    // Taken out first: a callback that asks again runs at once.
    auto waiting = std::exchange(m_whenSecretsLoaded, {});
    for (auto& done : waiting)
        done();
}

void SettingsStore::whenSecretsLoaded(std::function<void()> done)
{
    if (!done)
        return;
    if (m_secretsLoaded) {
        done();
        return;
    }
    m_whenSecretsLoaded.push_back(std::move(done));
}

QString SettingsStore::encodeSecret(const QJsonValue& value)
{
    // A one-element list keeps the value's kind (the session value may arrive as a number).
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

QJsonValue SettingsStore::decodeSecret(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1)
        return doc.array().at(0);
    // A value some other program put into the keyring under our name: take it as text.
    return QJsonValue(text);
}

void SettingsStore::write(const QString& key, const QJsonValue& value)
{
    if (key.isEmpty() || value.isUndefined())
        return;
    if (isSecretKey(key)) {
        m_secretCache.insert(key, value);
        if (m_secrets)
            m_secrets->write(key, encodeSecret(value));
        return;
    }
    m_values.insert(key, value);
    m_changed.insert(key);
    saveSoon();
}

QJsonValue SettingsStore::read(const QString& key) const
{
    if (isSecretKey(key)) {
        auto it = m_secretCache.constFind(key);
        if (it != m_secretCache.constEnd())
            return *it;
        QJsonValue value(QJsonValue::Undefined);
        if (m_secrets) {
            if (const auto text = m_secrets->read(key))
                value = decodeSecret(*text);
        }
        // Read before the stored secrets arrived, the value is only for now.
        if (m_secretsLoaded)
            m_secretCache.insert(key, value);
        return value;
    }
    return m_values.value(key);  // Undefined when absent
}

bool SettingsStore::contains(const QString& key) const
{
    return !read(key).isUndefined();
}

void SettingsStore::remove(const QString& key)
{
    if (isSecretKey(key)) {
        m_secretCache.insert(key, QJsonValue(QJsonValue::Undefined));
        if (m_secrets)
            m_secrets->remove(key);
        return;
    }
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    m_changed.insert(key);
    saveSoon();
}

QString SettingsStore::filePath() const
{
    return m_path;
}

bool SettingsStore::flag(const QString& key) const
{
    const QJsonValue v = read(key);
    return v.isBool() ? v.toBool() : false;
}

void SettingsStore::setFlag(const QString& key, bool on)
{
    write(key, QJsonValue(on));
}

void SettingsStore::saveSoon()
{
    if (m_path.isEmpty())
        return;
    m_dirty = true;
    if (!QCoreApplication::instance()) {
        save();
        return;
    }
    if (m_saveQueued)
        return;  // already due at the end of this turn
    m_saveQueued = true;
    if (!m_saveContext)
        m_saveContext = std::make_unique<QObject>();
    QTimer::singleShot(0, m_saveContext.get(), [this] {
        m_saveQueued = false;
        flush();
    });
}

void SettingsStore::flush()
{
    if (m_dirty)
        save();
}

void SettingsStore::save()
{
    if (m_path.isEmpty()) {
        m_dirty = false;
        return;
    }
    // Only the copy that holds the folder writes in it.
    if (const platform::WriteError cannot = m_mayWrite ? m_mayWrite() : platform::WriteError(); !cannot.isEmpty()) {
        saveFailed(cannot);
        return;
    }
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    platform::WriteError why;
    if (m_late && !mergeIntoFile(&why)) {
        saveFailed(why);
        return;
    }
    if (!AtomicFile::replace(m_path, QJsonDocument(m_values).toJson(QJsonDocument::Indented), kOwnerOnly, &why)) {
        saveFailed(why);
        return;
    }
    // This copy holds the folder from now on: its values are the file's.
    m_late = false;
    m_changed.clear();
    m_dirty = false;
    m_saveError = {};
    if (m_saveFailed) {
        m_saveFailed = false;
        qInfo("The settings file was written again.");
    }
    // Also when the file was made by someone else before us.
    QFile::setPermissions(m_path, kOwnerOnly);
}

bool SettingsStore::mergeIntoFile(platform::WriteError* why)
{
    // What another copy saved while this one could not write stays; what this run changed
    // (written or removed) goes over it.
    const FileContents contents = readContents(m_path);
    if (contents.kind == FileContents::Kind::Unparsable || contents.kind == FileContents::Kind::Unopenable) {
        const QString kept = keepAside(m_path, contents, m_unreadableCopy);
        if (kept.isEmpty()) {
            // The folder took the lock: what failed is most likely room for the copy.
            *why = {QStringLiteral("the settings file could not be read, nor kept aside before it is replaced"), 0};
            return false;
        }
        m_unreadableCopy = kept;
        m_unreadableCopyKept = true;
        qWarning("The settings file could not be read; it was kept as %s.", qPrintable(QFileInfo(kept).fileName()));
    }
    QJsonObject merged = contents.values;
    for (const QString& key : std::as_const(m_changed)) {
        const QJsonValue value = m_values.value(key);
        if (value.isUndefined())
            merged.remove(key);
        else
            merged.insert(key, value);
    }
    m_values = merged;
    return true;
}

void SettingsStore::saveFailed(const platform::WriteError& why)
{
    // A full disk, a read-only folder. The file keeps what it held; what is unsaved stays due:
    // the next write and the quit try again. The broker hears of it once, in the app, by its cause.
    m_saveError = why;
    if (!m_saveFailed) {
        qWarning("The settings file could not be written (%s); the app tries again with the next change "
                 "and when it quits.", qPrintable(why.message));
        // Not from the store's own end, after the application (and whoever listens) is gone.
        if (QCoreApplication::instance())
            platform::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(SaveDidFailNotification), this,
                {{QStringLiteral("error"), why.message},
                 {QStringLiteral("errorCode"), why.code},
                 {QStringLiteral("folder"), QFileInfo(m_path).absolutePath()}});
    }
    m_saveFailed = true;
    m_dirty = true;
}

}  // namespace support
