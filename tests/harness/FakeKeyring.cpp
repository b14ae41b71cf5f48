/*
 * Answers keyring reads and writes from a map in memory. Both become a Question that ask() either
 * queues for answer() or, while m_silent is set, holds until answerAgain() or timeOutHeld() takes
 * it. Callbacks run from a zero timer and not inside the call, so a test must let the event loop
 * turn to see a reply.
 */
#include "harness/FakeKeyring.h"

#include <QTimer>

#include <utility>

namespace qorvtest {

// The context object receives the timers: once it is destroyed, pending answers no longer fire.
FakeKeyring::FakeKeyring() : m_context(std::make_unique<QObject>()) {}

FakeKeyring::~FakeKeyring() = default;

void FakeKeyring::read(const QString& service, const QString& key, Callback done)
{
    ask(Question{service, key, false, std::nullopt, std::move(done)});
}

void FakeKeyring::write(const QString& service, const QString& key, const std::optional<QString>& text, Callback done)
{
    ask(Question{service, key, true, text, std::move(done)});
}

void FakeKeyring::ask(Question question)
{
    // A held question that is asked again counts twice.
    ++m_questions;
    if (m_silent) {
        m_held.push_back(std::move(question));
        return;
    }
    QTimer::singleShot(0, m_context.get(), [this, question = std::move(question)] { answer(question); });
}

void FakeKeyring::answer(const Question& question)
{
    Reply reply;
    const QPair<QString, QString> entry{question.service, question.key};
    // Checked when the answer is given, not when the question is asked; a refused write leaves the
    // stored values as they were.
    if (m_refusing) {
        // What the desktop's keyring service answers when its prompt for a new keyring's
        // password is dismissed.
        reply.outcome = Outcome::NotFound;
        reply.error = QStringLiteral("Object does not exist at path “/org/freedesktop/secrets/collection/login”");
    } else if (question.writing) {
        // No text means remove, and removing an absent entry is still Done.
        if (question.text)
            m_values.insert(entry, *question.text);
        else
            m_values.remove(entry);
        reply.outcome = Outcome::Done;
    } else if (auto it = m_values.constFind(entry); it != m_values.constEnd()) {
        reply.outcome = Outcome::Done;
        reply.text = *it;
    } else {
        reply.outcome = Outcome::NotFound;
    }
    question.done(reply);
}

void FakeKeyring::answerAgain(Held held)
{
    // Cleared before the questions are asked again, or ask() would put them straight back into
    // m_held. With Held::Lost their callbacks are dropped without a call.
    m_silent = false;
    auto questions = std::exchange(m_held, {});
    if (held == Held::Lost)
        return;
    for (Question& q : questions) ask(std::move(q));
}

// Leaves m_silent as it is, so questions asked after this are still held.
void FakeKeyring::timeOutHeld()
{
    for (const Question& q : std::exchange(m_held, {})) {
        Reply reply;
        reply.outcome = Outcome::TimedOut;
        reply.error = QStringLiteral("Timeout was reached");
        QTimer::singleShot(0, m_context.get(), [done = q.done, reply] { done(reply); });
    }
}

// Looks into the map directly, without a Question; an entry stored with empty text still differs
// from an absent one.
std::optional<QString> FakeKeyring::value(const QString& service, const QString& key) const
{
    auto it = m_values.constFind(QPair<QString, QString>{service, key});
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace qorvtest
