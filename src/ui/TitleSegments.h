#pragma once

#include <QStringList>
#include <functional>

namespace platform {
class SegmentedControl;
}

namespace ui {

// The grey switch that several list screens show in place of their title: the first segment is
// selected, the chosen one is white with dark text, the others light grey. `changed` runs when the
// broker taps another segment. The screen hands it to its navigation item, which owns it from then.
platform::SegmentedControl* titleSegments(const QStringList& titles, std::function<void()> changed);

}  // namespace ui
