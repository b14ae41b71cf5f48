#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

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

// Secrets in the system keyring (qtkeychain), asked synchronously. When the keyring does not
// answer (no session bus, no secret service), the store keeps secrets in memory for the rest of
// the run and says so once.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service);

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& text) override;
    bool remove(const QString& key) override;

    // True once the keyring failed and secrets live in memory only.
    bool usingMemoryFallback() const { return m_fallback; }
    QString service() const { return m_service; }

private:
    void fallBack(const QString& reason);

    QString m_service;
    bool m_fallback = false;
    MemorySecretStore m_memory;
};

}  // namespace platform
