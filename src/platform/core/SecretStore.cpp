#include "platform/core/SecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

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

// A keyring that neither answers nor fails would otherwise block the app for good.
constexpr int kKeyringTimeoutMs = 10000;

// Runs a keychain job to its end on a local event loop. Returns the job's error, or OtherError
// when the keyring did not answer in time. The caller owns the job afterwards, except after a
// time-out: the job is then left to delete itself when its backend is done with it, and the
// caller must drop its pointer.
QKeychain::Error runJob(QKeychain::Job* job, bool* timedOut)
{
    *timedOut = false;
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) {
        timeout.start(kKeyringTimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        *timedOut = true;
        return QKeychain::OtherError;
    }
    return job->error();
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) {}

void KeychainSecretStore::fallBack(const QString& reason)
{
    if (m_fallback)
        return;
    m_fallback = true;
    // The reason comes from the keyring backend and never holds a secret.
    qWarning("No system keyring answers (%s); secrets are kept in memory for this run only.",
             qPrintable(reason));
}

std::optional<QString> KeychainSecretStore::read(const QString& key)
{
    if (m_fallback)
        return m_memory.read(key);
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    bool timedOut = false;
    const QKeychain::Error error = runJob(job, &timedOut);
    if (timedOut) {
        fallBack(QStringLiteral("no answer"));
        return m_memory.read(key);
    }
    const QString text = job->textData();
    const QString reason = job->errorString();
    delete job;
    if (error == QKeychain::NoError)
        return text;
    if (error == QKeychain::EntryNotFound)
        return std::nullopt;
    fallBack(reason);
    return m_memory.read(key);
}

bool KeychainSecretStore::write(const QString& key, const QString& text)
{
    if (m_fallback)
        return m_memory.write(key, text);
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(text);
    bool timedOut = false;
    const QKeychain::Error error = runJob(job, &timedOut);
    const QString reason = timedOut ? QStringLiteral("no answer") : job->errorString();
    if (!timedOut)
        delete job;
    if (error == QKeychain::NoError)
        return true;
    fallBack(reason);
    return m_memory.write(key, text);
}

bool KeychainSecretStore::remove(const QString& key)
{
    if (m_fallback)
        return m_memory.remove(key);
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    bool timedOut = false;
    const QKeychain::Error error = runJob(job, &timedOut);
    const QString reason = timedOut ? QStringLiteral("no answer") : job->errorString();
    if (!timedOut)
        delete job;
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        return true;
    fallBack(reason);
    return m_memory.remove(key);
}

}  // namespace platform
