#pragma once

namespace platform {

// The on-screen keyboard, as the input method reports it. Forms move out of its way only by the
// height it really covers: on a desktop with a hardware keyboard that is none, and nothing moves.
class Keyboard {
public:
    // Points the on-screen keyboard covers at the bottom of the window; 0 when none is up.
    static int coveredHeight();
    // Acts as if an on-screen keyboard of this height were up (tests of the phone's layout);
    // a negative height returns to what the input method reports.
    static void simulate(int height);
};

}  // namespace platform
