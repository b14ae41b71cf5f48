#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace platform {

// A timer on the main run loop. With the system clock it is a QTimer; with a FakeClock it waits for
// FakeClock::advance(). The callback is never called after invalidate() or after the Timer is gone.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // Schedules a timer that fires after `seconds`, once or every `seconds`.
    static std::shared_ptr<Timer> scheduled(double seconds, bool repeats, Callback callback);
    // Convenience: a one-shot call after `seconds`. The returned handle may be dropped: the timer
    // then still fires (the scheduler keeps it alive).
    static std::shared_ptr<Timer> after(double seconds, std::function<void()> callback);

    ~Timer();
    void invalidate();
    bool isValid() const { return m_valid; }
    bool repeats() const { return m_repeats; }
    double interval() const { return m_interval; }
    qint64 dueMs() const { return m_dueMs; }

private:
    friend class TimerScheduler;
    Timer(double seconds, bool repeats, Callback callback);
    void start();
    void fire();

    double m_interval;
    bool m_repeats;
    Callback m_callback;
    bool m_valid = true;
    qint64 m_dueMs = 0;
    std::unique_ptr<QTimer> m_qtimer;
};

// Keeps scheduled timers alive while they are valid and fires them on the fake clock.
class TimerScheduler {
public:
    static qint64 nextDue();          // -1 when no fake-clock timer is pending
    static void fireDue(qint64 nowMs);
    static int pendingCount();
    // Drops every pending timer (tests call it between cases).
    static void reset();

private:
    friend class Timer;
    static void add(const std::shared_ptr<Timer>& timer);
    static void remove(const Timer* timer);
};

}  // namespace platform
