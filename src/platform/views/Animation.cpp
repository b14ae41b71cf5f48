#include "platform/views/Animation.h"

#include "platform/core/Timer.h"

namespace platform {

namespace {
bool g_instant = false;
}

void Animation::setInstant(bool instant) { g_instant = instant; }
bool Animation::isInstant() { return g_instant; }

void Animation::animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion, Curve, double delay)
{
    if (g_instant || duration + delay <= 0) {
        if (changes) changes();
        if (completion) completion(true);
        return;
    }
    if (delay > 0) {
        Timer::after(delay, [changes, completion, duration] {
            if (changes) changes();
            if (completion) Timer::after(duration, [completion] { completion(true); });
        });
        return;
    }
    if (changes) changes();
    if (completion) Timer::after(duration, [completion] { completion(true); });
}

}  // namespace platform
