#pragma once

#include <functional>

namespace platform {

// View animations. The changes are applied at once (the end state is what the app relies on);
// the completion runs after the duration on the platform timer, or at once when animations are
// instant (tests).
class Animation {
public:
    enum class Curve { EaseInOut, EaseIn, EaseOut, Linear };
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {}, Curve curve = Curve::EaseInOut,
                        double delay = 0);
    static void setInstant(bool instant);
    static bool isInstant();
};

}  // namespace platform
