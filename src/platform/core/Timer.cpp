/*
 * Runs one-shot and repeating callbacks off either a QTimer or a fake clock. A started timer joins
 * one shared list, whose reference keeps it alive until it fires for the last time, is invalidated
 * or the list is reset. With the system clock, the QTimer calls fire(); with a fake one, fireDue()
 * does, picking timers by their due time.
 */
#include "platform/core/Timer.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<std::shared_ptr<Timer>>& pending()
{
    static std::vector<std::shared_ptr<Timer>> timers;
    return timers;
}
}  // namespace

Timer::Timer(double seconds, bool repeats, Callback callback)
    : m_interval(std::max(0.0, seconds)), m_repeats(repeats), m_callback(std::move(callback))
{
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduled(double seconds, bool repeats, Callback callback)
{
    // The constructor is private, so std::make_shared cannot be used here. start() needs the
    // shared_ptr to exist already, as it calls shared_from_this().
    std::shared_ptr<Timer> timer(new Timer(seconds, repeats, std::move(callback)));
    timer->start();
    return timer;
}

std::shared_ptr<Timer> Timer::after(double seconds, std::function<void()> callback)
{
    return scheduled(seconds, false, [cb = std::move(callback)](Timer&) { cb(); });
}

void Timer::start()
{
    // Rounds to the nearest millisecond: 0.0016 s gives 2, 0.0004 s gives 0.
    const qint64 intervalMs = qint64(m_interval * 1000.0 + 0.5);
    m_dueMs = Clock::current().nowMs() + intervalMs;
    TimerScheduler::add(shared_from_this());
    if (Clock::isFake()) return;
    m_qtimer = std::make_unique<QTimer>();
    m_qtimer->setTimerType(Qt::PreciseTimer);
    m_qtimer->setSingleShot(!m_repeats);
    m_qtimer->setInterval(int(std::min<qint64>(intervalMs, INT32_MAX)));
    QObject::connect(m_qtimer.get(), &QTimer::timeout, [this] {
        auto self = shared_from_this();  // keep alive through the callback
        fire();
    });
    m_qtimer->start();
}

void Timer::fire()
{
    if (!m_valid) return;
    auto self = shared_from_this();
    if (m_repeats) {
        // Counts from the last due time, not from now, so late firing adds no drift: due at 1000
        // with 0.25 s, next at 1250. The minimum of 1 keeps a zero interval moving forward.
        m_dueMs += std::max<qint64>(1, qint64(m_interval * 1000.0 + 0.5));
    } else {
        m_valid = false;
        TimerScheduler::remove(this);
        if (m_qtimer) m_qtimer->stop();
    }
    if (m_callback) {
        auto callback = m_callback;  // the callback may invalidate and drop this timer
        callback(*this);
    }
}

void Timer::invalidate()
{
    if (!m_valid) return;
    m_valid = false;
    if (m_qtimer) m_qtimer->stop();
    TimerScheduler::remove(this);
    // The callback may own objects that own this timer; release it on the next turn.
    m_callback = nullptr;
}

void TimerScheduler::add(const std::shared_ptr<Timer>& timer) { pending().push_back(timer); }

void TimerScheduler::remove(const Timer* timer)
{
    auto& list = pending();
    auto it = std::find_if(list.begin(), list.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it != list.end()) {
        auto keep = *it;  // do not destroy the timer while its own method runs
        list.erase(it);
        // The empty lambda holds the reference until the event loop's next turn, so a QTimer is
        // not destroyed inside its own timeout signal.
        QTimer::singleShot(0, [keep] {});
    }
}

qint64 TimerScheduler::nextDue()
{
    if (!Clock::isFake()) return -1;
    qint64 best = -1;
    for (const auto& t : pending()) {
        if (!t->m_valid || t->m_qtimer) continue;
        if (best < 0 || t->m_dueMs < best) best = t->m_dueMs;
    }
    return best;
}

void TimerScheduler::fireDue(qint64 nowMs)
{
    // Copy: callbacks schedule and invalidate timers.
    auto snapshot = pending();
    // Stable, so timers due at the same millisecond fire in the order they were scheduled.
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](const auto& a, const auto& b) { return a->m_dueMs < b->m_dueMs; });
    for (const auto& t : snapshot) {
        // Validity is checked at each turn because an earlier callback may have invalidated this
        // timer. A repeating timer fires at most once per call, however many periods have passed.
        if (t->m_valid && !t->m_qtimer && t->m_dueMs <= nowMs) t->fire();
    }
}

int TimerScheduler::pendingCount() { return int(pending().size()); }

void TimerScheduler::reset()
{
    auto list = std::move(pending());
    pending().clear();
    for (auto& t : list) {
        t->m_valid = false;
        if (t->m_qtimer) t->m_qtimer->stop();
    }
}

}  // namespace platform
