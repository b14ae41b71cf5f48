#pragma once

#include <functional>

namespace platform {

// View animations, as the phone makes them: the changes set the end state at once (frames and
// alphas of any widgets), and what they changed then moves there from where it was over the
// duration along the curve, frame by frame on the platform timer. Code that reads a frame right
// after starting an animation sees the start of the movement, not its end. The completion runs
// when the movement ends. When animations are instant (tests, the screens tour) everything,
// completion included, happens at once.
class Animation {
public:
    enum class Curve { EaseInOut, EaseIn, EaseOut, Linear };
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {}, Curve curve = Curve::EaseInOut,
                        double delay = 0);
    // For what is not a frame or an alpha (a turn, a scale): apply is called with the curve's
    // value from 0 to 1 on every frame, and with 1 at the end.
    static void animateValue(double duration, const std::function<void(double t)>& apply,
                             std::function<void(bool finished)> completion = {}, Curve curve = Curve::EaseInOut);
    static void setInstant(bool instant);
    static bool isInstant();
    // Brings every running animation to its end at once.
    static void finishAll();
    static int runningCount();
};

}  // namespace platform
