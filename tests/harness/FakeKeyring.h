#pragma once

#include "platform/core/SecretStore.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace qorvtest {

// A desktop keyring for tests. It keeps what it is given across stores, as the desktop's keyring
// outlives a run of the app, and answers on a later turn of the event loop. A silent keyring
// holds every question unanswered (as a secret service that hangs); when it answers again it
// takes and answers the held questions in order, or, as a service that was restarted, has lost
// them and answers only new ones. A refusing keyring answers every question as the desktop's
// keyring does when its password prompt is dismissed (each time it comes up): "not found", with
// the secret service's message about a collection that does not exist, as qtkeychain passes it
// on; a silent one that refuses gives that answer when it answers again, as to a prompt
// dismissed after the app stopped waiting. A silent keyring's backend may also give up on the
// questions it holds, as GLib's D-Bus calls do after their own wait: each then fails with
// "Timeout was reached", and the keyring stays silent.
class FakeKeyring : public platform::Keyring {
public:
    FakeKeyring();
    ~FakeKeyring() override;

    void read(const QString& service, const QString& key, Callback done) override;
    void write(const QString& service, const QString& key, const std::optional<QString>& text,
               Callback done) override;

    void fallSilent() { m_silent = true; }
    void setRefusing(bool refusing) { m_refusing = refusing; }
    // Every question asked so far, answered or not.
    int questionCount() const { return m_questions; }
    enum class Held { Answered, Lost };
    void answerAgain(Held held);
    // The backend's wait for the held questions runs out; the keyring stays silent.
    void timeOutHeld();
    bool isSilent() const { return m_silent; }
    // Questions held unanswered.
    int heldCount() const { return int(m_held.size()); }
    // What the keyring holds under the service and key.
    std::optional<QString> value(const QString& service, const QString& key) const;

private:
    struct Question {
        QString service;
        QString key;
        bool writing = false;
        std::optional<QString> text;  // what a write stores; nothing removes the key
        Callback done;
    };
    void ask(Question question);
    void answer(const Question& question);

    QHash<QPair<QString, QString>, QString> m_values;
    bool m_silent = false;
    bool m_refusing = false;
    int m_questions = 0;
    std::vector<Question> m_held;
    // Cuts answers still on their way when the keyring goes.
    std::unique_ptr<QObject> m_context;
};

}  // namespace qorvtest
