#pragma once

#include "platform/core/SecretStore.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace qorvtest {

// A desktop keyring for tests. It keeps what it is given across stores, as the desktop's keyring
// outlives a run of the app, and answers on a later turn of the event loop. A silent keyring
// holds every question unanswered (as a secret service that hangs); when it answers again it
// takes and answers the held questions in order, or, as a service that was restarted, has lost
// them and answers only new ones.
class FakeKeyring : public platform::Keyring {
public:
    FakeKeyring();
    ~FakeKeyring() override;

    void read(const QString& key, Callback done) override;
    void write(const QString& key, const std::optional<QString>& text, Callback done) override;

    void fallSilent() { m_silent = true; }
    enum class Held { Answered, Lost };
    void answerAgain(Held held);
    bool isSilent() const { return m_silent; }
    // Questions held unanswered.
    int heldCount() const { return int(m_held.size()); }
    // What the keyring holds under the key.
    std::optional<QString> value(const QString& key) const;

private:
    struct Question {
        QString key;
        bool writing = false;
        std::optional<QString> text;  // what a write stores; nothing removes the key
        Callback done;
    };
    void ask(Question question);
    void answer(const Question& question);

    QHash<QString, QString> m_values;
    bool m_silent = false;
    std::vector<Question> m_held;
    // Cuts answers still on their way when the keyring goes.
    std::unique_ptr<QObject> m_context;
};

}  // namespace qorvtest
