#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace platform {

// Where the app keeps its secrets (the typed password, the password hash, the session value):
// never in the plain settings file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The text stored under the key; nothing when the key holds none.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Returns false when the text could not be kept.
    virtual bool write(const QString& key, const QString& text) = 0;
    // Returns false when the key could not be removed (a key that holds nothing is removed).
    virtual bool remove(const QString& key) = 0;
    // Makes the keys readable; done runs (on a later turn of the event loop, or at once) when
    // they are. A store that holds everything in memory is ready at once.
    virtual void load(const QStringList& /*keys*/, std::function<void()> done) { done(); }
    // Waits until every write has reached its storage. Only for the end of the process, after
    // the event loop has stopped; nothing else ever waits for the store.
    virtual void flush() {}
};

// Secrets in memory only: used by tests, and by the keyring store when no keyring answers.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& text) override;
    bool remove(const QString& key) override;

private:
    QHash<QString, QString> m_values;
};

// Secrets in the system keyring (qtkeychain), never waited for: load() reads the keys once at
// start, in the background, reads are served from memory, and writes change memory at once and
// reach the keyring in order in the background, one job at a time. When the keyring does not
// answer (no session bus, no secret service, a service that never replies) or fails, the store
// keeps secrets in memory for the rest of the run and says so once.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service);
    ~KeychainSecretStore() override;

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& text) override;
    bool remove(const QString& key) override;
    void load(const QStringList& keys, std::function<void()> done) override;
    void flush() override;

    // True once the keyring failed and secrets live in memory only.
    bool usingMemoryFallback() const { return m_fallback; }
    // True while writes wait for the keyring.
    bool busy() const { return m_running || !m_queue.empty(); }
    QString service() const { return m_service; }

private:
    struct Change {
        QString key;
        std::optional<QString> text;  // nothing: remove the key
    };
    void fallBack(const QString& reason);
    void enqueue(const QString& key, std::optional<QString> text);
    void startNext();
    void finishLoad();

    QString m_service;
    bool m_fallback = false;
    MemorySecretStore m_memory;
    // Keys changed since the load began: a late read of the keyring must not undo them.
    QSet<QString> m_changed;
    std::deque<Change> m_queue;
    bool m_running = false;
    int m_loadsLeft = 0;
    std::function<void()> m_loaded;
    // Cuts the keyring jobs' callbacks when the store goes first.
    std::unique_ptr<QObject> m_context;
};

}  // namespace platform
