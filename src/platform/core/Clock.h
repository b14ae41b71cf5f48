#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

namespace platform {

// The app's source of "now". Production uses the system clock; tests install a FakeClock so that
// timers, HUD durations and cache ages follow time the test moves on by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual qint64 nowMs() const = 0;
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
    double nowSeconds() const { return double(nowMs()) / 1000.0; }

    // The clock in use. Never null.
    static Clock& current();
    // Installs a clock (nullptr restores the system clock). Returns the previous one.
    static std::shared_ptr<Clock> install(std::shared_ptr<Clock> clock);
    // True while a fake clock is installed: timers then wait for advance() instead of wall time.
    static bool isFake();
};

class SystemClock : public Clock {
public:
    qint64 nowMs() const override;
};

// The system's clock set to another moment: it reads `startMs` when it is made and runs on in step
// with the system's clock from there (the configured "startTime": a test, or a person trying the
// app on another day, says what "now" is).
class ShiftedClock : public Clock {
public:
    explicit ShiftedClock(qint64 startMs);
    qint64 nowMs() const override;

private:
    qint64 m_shiftMs;
};

// A clock that only moves when told to. Advancing fires every platform::Timer that falls due,
// in order of due time.
class FakeClock : public Clock {
public:
    explicit FakeClock(qint64 startMs = 1700000000000LL) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now; }
    void set(qint64 ms) { m_now = ms; }
    // Moves time on by ms, firing due timers (and animations) on the way.
    void advance(qint64 ms);
    void advanceSeconds(double s) { advance(qint64(s * 1000.0 + 0.5)); }

private:
    qint64 m_now;
};

}  // namespace platform
