#include "harness/FakeKeyring.h"

#include <QTimer>

#include <utility>

namespace qorvtest {

FakeKeyring::FakeKeyring() : m_context(std::make_unique<QObject>()) {}

FakeKeyring::~FakeKeyring() = default;

void FakeKeyring::read(const QString& key, Callback done)
{
    ask(Question{key, false, std::nullopt, std::move(done)});
}

void FakeKeyring::write(const QString& key, const std::optional<QString>& text, Callback done)
{
    ask(Question{key, true, text, std::move(done)});
}

void FakeKeyring::ask(Question question)
{
    if (m_silent) {
        m_held.push_back(std::move(question));
        return;
    }
    QTimer::singleShot(0, m_context.get(), [this, question = std::move(question)] { answer(question); });
}

void FakeKeyring::answer(const Question& question)
{
    Reply reply;
    if (question.writing) {
        if (question.text)
            m_values.insert(question.key, *question.text);
        else
            m_values.remove(question.key);
        reply.outcome = Outcome::Done;
    } else if (auto it = m_values.constFind(question.key); it != m_values.constEnd()) {
        reply.outcome = Outcome::Done;
        reply.text = *it;
    } else {
        reply.outcome = Outcome::NotFound;
    }
    question.done(reply);
}

void FakeKeyring::answerAgain(Held held)
{
    m_silent = false;
    auto questions = std::exchange(m_held, {});
    if (held == Held::Lost)
        return;
    for (Question& q : questions) ask(std::move(q));
}

std::optional<QString> FakeKeyring::value(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace qorvtest
