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
class QTimer;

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
    // The keys whose value here has not reached the storage yet, sorted: what the storage holds
    // for them is out of date. None for a store that keeps nothing beyond the process.
    virtual QStringList undeliveredKeys() const { return {}; }
    // Runs on the main thread whenever undeliveredKeys() has changed, until replaced (nothing
    // stops it).
    virtual void setUndeliveredKeysChanged(std::function<void()> /*changed*/) {}
    // The person acted (signed in anew): storage the person refused is asked again, with the
    // changes that wait for it.
    virtual void askAgain() {}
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

// The system keyring as the keychain store uses it: reads, writes and removals by key, each
// answered once on the main thread, or never by a keyring that hangs.
class Keyring {
public:
    // NotFound: no such entry, or no such collection to keep it in; done for a read (nothing
    // there) or a removal (nothing left), never for a write. That is also how the person's "no"
    // comes: a dismissed prompt for a new keyring's password reaches the app as a collection
    // that does not exist, not as a denial.
    // Failed: the keyring answered and did not do it.
    // TimedOut: the keyring's own wait for its service ran out (a D-Bus call that got no reply):
    // silence, as when the store's wait runs out, not an answer.
    enum class Outcome { Done, NotFound, Failed, TimedOut };
    struct Reply {
        Outcome outcome = Outcome::Failed;
        QString text;   // a read's text
        QString error;  // why it failed; from the keyring backend, never a secret
    };
    using Callback = std::function<void(const Reply&)>;

    virtual ~Keyring() = default;
    // False when there is no way to reach a keyring at all (no session bus): it is never asked.
    virtual bool reachable() const { return true; }
    // Whether a keyring backend's error text says its call went unanswered: GLib's "Timeout was
    // reached" (in English or in the desktop's language) or a D-Bus error of no reply.
    static bool isTimeout(const QString& error);
    // Every entry is named by the service (the app and its data folder) and the key.
    virtual void read(const QString& service, const QString& key, Callback done) = 0;
    // Nothing as the text removes the key.
    virtual void write(const QString& service, const QString& key, const std::optional<QString>& text,
                       Callback done) = 0;
};

// Secrets in the system keyring (qtkeychain), never waited for: load() reads the keys once at
// start, in the background, reads are served from memory, and writes change memory at once and
// reach the keyring in order in the background, one job at a time. When the keyring does not
// answer (no session bus, no secret service, a service that never replies) or fails, the store
// keeps the secrets in memory, says so once, and keeps every later change for the keyring: the
// changes reach it when it answers again (a late answer to an earlier question) or when they are
// tried again, so a sign-out or a new sign-in during the run is not undone by the next start.
// A keyring that stayed silent is tried again on a schedule, also when its backend later gives
// up with a timeout of its own; one that answered no (an error, a write answered "not found",
// the person's dismissed password prompt among them, also when the answer came after the store
// had stopped waiting for it) is not, as each try brings the prompt back over the app: it is
// asked again when the person acts (askAgain()) or at the next start. The changes it never took
// are named by undeliveredKeys(), so that the next start can tell the keyring's values for them
// are out of date.
class KeychainSecretStore : public SecretStore {
public:
    // How long the store waits for an answer, and for a keyring that stopped answering, how
    // long before it tries again (doubling after each failure, up to the longest).
    struct Timing {
        int answerMs = 10000;
        int firstRetryMs = 30000;
        int longestRetryMs = 600000;
    };

    // The desktop's keyring, under the service name.
    explicit KeychainSecretStore(const QString& service);
    KeychainSecretStore(const QString& service, std::shared_ptr<Keyring> keyring, Timing timing);
    ~KeychainSecretStore() override;

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& text) override;
    bool remove(const QString& key) override;
    void load(const QStringList& keys, std::function<void()> done) override;
    // Waits for the changes to reach a keyring that answers; one that stopped answering is not
    // waited for.
    void flush() override;
    QStringList undeliveredKeys() const override;
    void setUndeliveredKeysChanged(std::function<void()> changed) override;
    void askAgain() override;

    // True once the keyring failed or did not answer, so that the secrets read at start were
    // given up on or a change had to wait; the secrets are in memory in any case.
    bool usingMemoryFallback() const { return m_gaveUp; }
    // True while changes wait for a keyring that answers.
    bool busy() const { return !m_silent && (m_writing != 0 || !m_pending.empty()); }
    // True while changes wait for a keyring that stopped answering.
    bool hasUndeliveredChanges() const { return m_silent && (m_writing != 0 || !m_pending.empty()); }
    // True while a keyring that stayed silent is due to be asked again.
    bool retryScheduled() const;
    QString service() const { return m_service; }

private:
    void giveUp(const QString& reason);
    // The keyring said no to a question the store had stopped waiting for.
    void saidNoLate(const QString& reason);
    void noteUndelivered();
    void answered();
    void enqueue(const QString& key);
    void startNext();
    void writeAnswered(quint64 job, const QString& key, bool removal, const Keyring::Reply& reply);
    void scheduleRetry();
    void finishLoad();
    QTimer* answerTimer(std::function<void()> onTimeout);

    QString m_service;
    std::shared_ptr<Keyring> m_keyring;
    Timing m_timing;
    bool m_unreachable = false;
    bool m_gaveUp = false;
    // The keyring's last job failed or went unanswered, and none has answered since.
    bool m_silent = false;
    // The last answer was a no: nothing is tried again until askAgain().
    bool m_refused = false;
    MemorySecretStore m_memory;
    // Keys changed since the load began: a late read of the keyring must not undo them.
    QSet<QString> m_changed;
    // Keys whose value in memory the keyring has yet to take, oldest change first; each job
    // writes (or removes) what memory holds by then, so the last change wins.
    std::deque<QString> m_pending;
    // The job out (0: none) and its key.
    quint64 m_writing = 0;
    QString m_writingKey;
    quint64 m_lastJob = 0;
    QTimer* m_writeTimeout = nullptr;
    QTimer* m_retry = nullptr;
    int m_retryMs = 0;
    int m_loadsLeft = 0;
    bool m_loading = false;
    std::function<void()> m_loaded;
    QStringList m_undelivered;
    std::function<void()> m_undeliveredChanged;
    // Cuts the keyring's answers and the timers when the store goes first.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    std::unique_ptr<QObject> m_context;
};

}  // namespace platform
