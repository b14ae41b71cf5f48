#include "platform/core/SecretStore.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <utility>

#include <qt6keychain/keychain.h>

#if __has_include(<libintl.h>)
#include <libintl.h>
#endif

namespace platform {

std::optional<QString> MemorySecretStore::read(const QString& key)
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySecretStore::write(const QString& key, const QString& text)
{
    m_values.insert(key, text);
    return true;
}

bool MemorySecretStore::remove(const QString& key)
{
    m_values.remove(key);
    return true;
}

namespace {

// Whether a session bus can be found the ways the D-Bus libraries look for one: the address in the
// environment, the user's bus socket, or autolaunching one with dbus-launch. With none of them the
// keyring cannot answer, and asking costs a helper process and a failure for every key read at
// start, all before the first screen.
bool sessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return true;
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}

Keyring::Reply replyOf(const QKeychain::Job& job, const QString& text = QString())
{
    Keyring::Reply reply;
    switch (job.error()) {
    case QKeychain::NoError:
        reply.outcome = Keyring::Outcome::Done;
        reply.text = text;
        break;
    case QKeychain::EntryNotFound:
        reply.outcome = Keyring::Outcome::NotFound;
        break;
    default:
        reply.outcome = Keyring::isTimeout(job.errorString()) ? Keyring::Outcome::TimedOut : Keyring::Outcome::Failed;
        reply.error = job.errorString();
        break;
    }
    return reply;
}

// The desktop's secret service through qtkeychain.
class SystemKeyring : public Keyring {
public:
    SystemKeyring() : m_context(std::make_unique<QObject>()) {}

    bool reachable() const override { return sessionBusReachable(); }

    void read(const QString& service, const QString& key, Callback done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [done = std::move(done)](QKeychain::Job* j) {
            done(replyOf(*j, static_cast<QKeychain::ReadPasswordJob*>(j)->textData()));
        });
        job->start();
    }

    void write(const QString& service, const QString& key, const std::optional<QString>& text, Callback done) override
    {
        QKeychain::Job* job = nullptr;
        if (text) {
            auto* w = new QKeychain::WritePasswordJob(service);
            w->setTextData(*text);
            job = w;
        } else {
            job = new QKeychain::DeletePasswordJob(service);
        }
        job->setKey(key);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, m_context.get(),
                         [done = std::move(done)](QKeychain::Job* j) { done(replyOf(*j)); });
        job->start();
    }

private:
    // Cuts the jobs' answers when the keyring goes first.
    std::unique_ptr<QObject> m_context;
};

}  // namespace

bool Keyring::isTimeout(const QString& error)
{
    // GLib's words for a call that got no reply (the secret service's library speaks through it),
    // which it gives in the desktop's language.
    static const char kGlibTimeout[] = "Timeout was reached";
    if (error.contains(QLatin1String(kGlibTimeout)))
        return true;
#if __has_include(<libintl.h>)
    const QString translated = QString::fromUtf8(::dgettext("glib20", kGlibTimeout));
    if (!translated.isEmpty() && error.contains(translated))
        return true;
#endif
    // D-Bus's own names for it, as the other backends pass them on.
    for (const char* name : {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                             "org.freedesktop.DBus.Error.TimedOut"}) {
        if (error.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

KeychainSecretStore::KeychainSecretStore(const QString& service)
    : KeychainSecretStore(service, std::make_shared<SystemKeyring>(), Timing{})
{
}

KeychainSecretStore::KeychainSecretStore(const QString& service, std::shared_ptr<Keyring> keyring, Timing timing)
    : m_service(service),
      m_keyring(std::move(keyring)),
      m_timing(timing),
      m_retryMs(timing.firstRetryMs),
      m_context(std::make_unique<QObject>())
{
}

KeychainSecretStore::~KeychainSecretStore() = default;

QTimer* KeychainSecretStore::answerTimer(std::function<void()> onTimeout)
{
    auto* timer = new QTimer(m_context.get());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, m_context.get(), std::move(onTimeout));
    return timer;
}

void KeychainSecretStore::giveUp(const QString& reason)
{
    m_silent = true;
    // Asking a keyring that said no again on a schedule would bring its prompt back over the
    // app, taking the keys typed for it.
    if (m_refused && m_retry)
        m_retry->stop();
    if (!m_gaveUp) {
        m_gaveUp = true;
        // The reason comes from the keyring backend and never holds a secret.
        if (m_refused)
            qWarning("The system keyring did not take the secrets (%s); they are kept in memory, and changes wait "
                     "for the next sign-in or start.", qPrintable(reason));
        else
            qWarning("No system keyring answers (%s); secrets are kept in memory, and changes wait until it does.",
                     qPrintable(reason));
    }
    if (m_loading) {
        m_loading = false;
        m_loadsLeft = 0;
        finishLoad();
    }
    scheduleRetry();
}

void KeychainSecretStore::saidNoLate(const QString& reason)
{
    // A person reads a prompt longer than the store waits: their "no" comes after the question
    // was given up on, and counts as any other. A question asked since then answers for itself.
    if (m_writing != 0 || m_loading)
        return;
    m_refused = true;
    giveUp(reason);
}

void KeychainSecretStore::answered()
{
    m_refused = false;
    if (!m_silent)
        return;
    // Back again: the changes that waited go now, in order.
    m_silent = false;
    m_retryMs = m_timing.firstRetryMs;
    if (m_retry)
        m_retry->stop();
    startNext();
}

std::optional<QString> KeychainSecretStore::read(const QString& key)
{
    return m_memory.read(key);
}

bool KeychainSecretStore::write(const QString& key, const QString& text)
{
    m_memory.write(key, text);
    enqueue(key);
    noteUndelivered();
    return true;
}

bool KeychainSecretStore::remove(const QString& key)
{
    m_memory.remove(key);
    enqueue(key);
    noteUndelivered();
    return true;
}

QStringList KeychainSecretStore::undeliveredKeys() const
{
    // A keyring that cannot be reached takes none of the changes.
    QSet<QString> keys = m_unreachable ? m_changed : QSet<QString>(m_pending.begin(), m_pending.end());
    if (m_writing != 0)
        keys.insert(m_writingKey);
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted;
}

void KeychainSecretStore::setUndeliveredKeysChanged(std::function<void()> changed)
{
    m_undeliveredChanged = std::move(changed);
}

void KeychainSecretStore::noteUndelivered()
{
    QStringList keys = undeliveredKeys();
    if (keys == m_undelivered)
        return;
    m_undelivered = std::move(keys);
    if (m_undeliveredChanged)
        m_undeliveredChanged();
}

void KeychainSecretStore::askAgain()
{
    if (!m_refused)
        return;
    m_refused = false;
    startNext();
}

void KeychainSecretStore::enqueue(const QString& key)
{
    m_changed.insert(key);
    if (m_unreachable)
        return;
    if (std::find(m_pending.begin(), m_pending.end(), key) == m_pending.end())
        m_pending.push_back(key);
    // A keyring that stopped answering is asked again when it is due, not at every change.
    if (m_silent)
        scheduleRetry();
    else
        startNext();
}

void KeychainSecretStore::startNext()
{
    if (m_unreachable || m_writing != 0 || m_pending.empty())
        return;
    const QString key = m_pending.front();
    m_pending.pop_front();
    const quint64 job = ++m_lastJob;
    m_writing = job;
    m_writingKey = key;
    if (!m_writeTimeout) {
        m_writeTimeout = answerTimer([this] {
            if (m_writing == 0)
                return;
            // Silent: the change waits, first in line, and the keyring is asked again when due.
            m_writing = 0;
            if (std::find(m_pending.begin(), m_pending.end(), m_writingKey) == m_pending.end())
                m_pending.push_front(m_writingKey);
            giveUp(QStringLiteral("no answer"));
        });
    }
    m_writeTimeout->start(m_timing.answerMs);
    std::weak_ptr<int> life = m_lifetime;
    const std::optional<QString> text = m_memory.read(key);
    m_keyring->write(m_service, key, text, [this, life, job, key, removal = !text](const Keyring::Reply& reply) {
        if (!life.expired())
            writeAnswered(job, key, removal, reply);
    });
}

void KeychainSecretStore::writeAnswered(quint64 job, const QString& key, bool removal, const Keyring::Reply& reply)
{
    if (reply.outcome == Keyring::Outcome::TimedOut) {
        // The backend's own wait ran out: silence, whenever it comes. Late, it changes nothing:
        // the store stopped waiting already and asks again when due.
        if (job == m_writing) {
            m_writeTimeout->stop();
            m_writing = 0;
            if (std::find(m_pending.begin(), m_pending.end(), key) == m_pending.end())
                m_pending.push_front(key);
            giveUp(reply.error);
        }
        return;
    }
    // Removing a missing key is done too; writing it "not found" is not: the keyring kept
    // nothing (no collection to keep it in, or the person dismissed its prompt to make one).
    const bool ok = reply.outcome == Keyring::Outcome::Done || (removal && reply.outcome == Keyring::Outcome::NotFound);
    if (job != m_writing) {
        // The late answer of a job given up on: the keyring answers again, yes or no.
        if (ok)
            answered();
        else
            saidNoLate(reply.error);
        return;
    }
    m_writeTimeout->stop();
    m_writing = 0;
    if (!ok) {
        // The change waits, first in line, until the keyring answers.
        if (std::find(m_pending.begin(), m_pending.end(), key) == m_pending.end())
            m_pending.push_front(key);
        m_refused = true;
        giveUp(reply.error.isEmpty() ? QStringLiteral("no reason given") : reply.error);
        return;
    }
    answered();
    startNext();
    noteUndelivered();
}

bool KeychainSecretStore::retryScheduled() const
{
    return m_retry && m_retry->isActive();
}

void KeychainSecretStore::scheduleRetry()
{
    if (m_unreachable || m_refused || (m_pending.empty() && m_writing == 0))
        return;
    if (!m_retry) {
        m_retry = answerTimer([this] {
            if (m_writing == 0)
                startNext();
        });
    }
    if (m_retry->isActive())
        return;
    m_retry->start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, m_timing.longestRetryMs);
}

void KeychainSecretStore::load(const QStringList& keys, std::function<void()> done)
{
    m_loaded = std::move(done);
    if (keys.isEmpty() || m_unreachable) {
        finishLoad();
        return;
    }
    if (!m_keyring->reachable()) {
        m_unreachable = true;
        m_pending.clear();
        giveUp(QStringLiteral("no session bus"));
        noteUndelivered();
        finishLoad();
        return;
    }
    m_loading = true;
    m_loadsLeft = int(keys.size());
    QTimer* timeout = answerTimer([this] {
        if (m_loading)
            giveUp(QStringLiteral("no answer"));
    });
    std::weak_ptr<int> life = m_lifetime;
    for (const QString& key : keys) {
        m_keyring->read(m_service, key, [this, life, key, timeout](const Keyring::Reply& reply) {
            if (life.expired())
                return;
            if (reply.outcome == Keyring::Outcome::TimedOut) {
                // Silence, as when the store's own wait runs out; late, it changes nothing.
                if (m_loading) {
                    timeout->stop();
                    giveUp(reply.error);
                }
                return;
            }
            if (!m_loading) {
                // A read given up on: the keyring answers again, and the changes made since then
                // reach it (or said no, and they wait). What it read comes too late to be used.
                if (reply.outcome == Keyring::Outcome::Failed)
                    saidNoLate(reply.error);
                else
                    answered();
                return;
            }
            if (reply.outcome == Keyring::Outcome::Failed) {
                timeout->stop();
                m_refused = true;
                giveUp(reply.error);
                return;
            }
            if (reply.outcome == Keyring::Outcome::Done && !m_changed.contains(key))
                m_memory.write(key, reply.text);
            if (--m_loadsLeft == 0) {
                m_loading = false;
                timeout->stop();
                answered();
                finishLoad();
            }
        });
    }
    if (m_loading)
        timeout->start(m_timing.answerMs);
}

void KeychainSecretStore::finishLoad()
{
    if (auto done = std::exchange(m_loaded, nullptr))
        done();
}

void KeychainSecretStore::flush()
{
    if (!busy())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!busy())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(m_timing.answerMs + 1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace platform
