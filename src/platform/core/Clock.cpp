#include "platform/core/Clock.h"

#include "platform/core/Timer.h"

#include <mutex>

namespace platform {

namespace {
std::shared_ptr<Clock>& installed()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

qint64 SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

ShiftedClock::ShiftedClock(qint64 startMs) : m_shiftMs(startMs - QDateTime::currentMSecsSinceEpoch()) {}

qint64 ShiftedClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch() + m_shiftMs; }

Clock& Clock::current() { return *installed(); }

std::shared_ptr<Clock> Clock::install(std::shared_ptr<Clock> clock)
{
    auto previous = installed();
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

bool Clock::isFake() { return dynamic_cast<FakeClock*>(installed().get()) != nullptr; }

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    // Fire due timers one at a time, each at its own due time, so a timer that schedules another
    // sees time as it would have been.
    while (true) {
        const qint64 due = TimerScheduler::nextDue();
        if (due < 0 || due > target) break;
        if (due > m_now) m_now = due;
        TimerScheduler::fireDue(m_now);
    }
    m_now = target;
}

}  // namespace platform
