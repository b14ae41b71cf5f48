/*
 * Builds the styled segmented control, created without a parent, so the caller has to take
 * ownership.
 */
#include "ui/TitleSegments.h"

#include "platform/views/SegmentedControl.h"
#include "ui/UiStyle.h"

namespace ui {

platform::SegmentedControl* titleSegments(const QStringList& titles, std::function<void()> changed)
{
    auto* control = new platform::SegmentedControl(titles);
    control->setBackgroundColor(platform::rgb(230, 230, 230));
    control->setSelectionIndicatorColor(Qt::white);
    control->setSelectionIndicatorInset(0);
    control->setTitleColor(style::lightGrey());
    control->setSelectedTitleColor(style::darkGrey());
    control->sizeToFit();
    // The first segment is selected before the target is added, so this initial choice cannot run
    // the callback.
    control->setSelectedSegmentIndex(0);
    control->addTarget(std::move(changed));
    return control;
}

}  // namespace ui
