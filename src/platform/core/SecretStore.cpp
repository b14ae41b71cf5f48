#include "platform/core/SecretStore.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtGlobal>

#include <utility>

#include <qt6keychain/keychain.h>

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

// A keyring that neither answers nor fails is given up after this long; secrets then stay in
// memory for the run.
constexpr int kKeyringTimeoutMs = 10000;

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

}  // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service)
    : m_service(service), m_context(std::make_unique<QObject>())
{
}

KeychainSecretStore::~KeychainSecretStore() = default;

void KeychainSecretStore::fallBack(const QString& reason)
{
    m_queue.clear();
    m_running = false;
    if (m_fallback)
        return;
    // Answers of jobs still out no longer matter: every handler checks the flag first.
    m_fallback = true;
    // The reason comes from the keyring backend and never holds a secret.
    qWarning("No system keyring answers (%s); secrets are kept in memory for this run only.",
             qPrintable(reason));
    if (m_loadsLeft > 0) {
        m_loadsLeft = 0;
        finishLoad();
    }
}

std::optional<QString> KeychainSecretStore::read(const QString& key)
{
    return m_memory.read(key);
}

bool KeychainSecretStore::write(const QString& key, const QString& text)
{
    m_memory.write(key, text);
    enqueue(key, text);
    return true;
}

bool KeychainSecretStore::remove(const QString& key)
{
    m_memory.remove(key);
    enqueue(key, std::nullopt);
    return true;
}

void KeychainSecretStore::enqueue(const QString& key, std::optional<QString> text)
{
    m_changed.insert(key);
    if (m_fallback)
        return;
    m_queue.push_back(Change{key, std::move(text)});
    if (!m_running)
        startNext();
}

void KeychainSecretStore::startNext()
{
    if (m_fallback || m_queue.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    const Change change = m_queue.front();
    m_queue.pop_front();
    QKeychain::Job* job = nullptr;
    if (change.text) {
        auto* w = new QKeychain::WritePasswordJob(m_service);
        w->setTextData(*change.text);
        job = w;
    } else {
        job = new QKeychain::DeletePasswordJob(m_service);
    }
    job->setKey(change.key);
    job->setAutoDelete(true);
    auto* timeout = new QTimer(m_context.get());
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, m_context.get(), [this] { fallBack(QStringLiteral("no answer")); });
    const bool removing = !change.text.has_value();
    QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [this, timeout, removing](QKeychain::Job* j) {
        if (m_fallback)
            return;
        delete timeout;
        const QKeychain::Error error = j->error();
        if (error == QKeychain::NoError || (removing && error == QKeychain::EntryNotFound)) {
            startNext();
            return;
        }
        fallBack(j->errorString());
    });
    timeout->start(kKeyringTimeoutMs);
    job->start();
}

void KeychainSecretStore::load(const QStringList& keys, std::function<void()> done)
{
    m_loaded = std::move(done);
    if (!m_fallback && !keys.isEmpty() && !sessionBusReachable())
        fallBack(QStringLiteral("no session bus"));
    if (m_fallback || keys.isEmpty()) {
        finishLoad();
        return;
    }
    m_loadsLeft = int(keys.size());
    auto* timeout = new QTimer(m_context.get());
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, m_context.get(), [this] { fallBack(QStringLiteral("no answer")); });
    for (const QString& key : keys) {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [this, key, timeout](QKeychain::Job* j) {
            if (m_fallback)
                return;
            auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
            const QKeychain::Error error = r->error();
            if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
                delete timeout;
                fallBack(r->errorString());
                return;
            }
            if (error == QKeychain::NoError && !m_changed.contains(key))
                m_memory.write(key, r->textData());
            if (--m_loadsLeft == 0) {
                delete timeout;
                finishLoad();
            }
        });
        job->start();
    }
    if (m_loadsLeft > 0 && !m_fallback)
        timeout->start(kKeyringTimeoutMs);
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
    QTimer::singleShot(kKeyringTimeoutMs + 1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace platform
