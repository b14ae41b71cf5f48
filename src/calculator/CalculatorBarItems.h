#pragma once

#include "platform/screens/BarButtonItem.h"

#include <functional>
#include <memory>

namespace calculator {

// The back item of the calculator's screens: a 20 × 30 button showing "back_n.png" in both
// states, sending the action on a tap.
std::shared_ptr<platform::BarButtonItem> makeBackItem(std::function<void()> action);

}  // namespace calculator
