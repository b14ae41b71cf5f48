#pragma once

#include "ui/UIBaseViewController.h"

#include <memory>

namespace ui {

// What every tab root does with the tab bar: it shows the bar again (animated) whenever it has
// appeared while the container reports the bar hidden, and hides it (animated) before it pushes a
// further screen.
class TabRootScreen : public UIBaseViewController {
    Q_OBJECT
public:
    // Hides the tab bar, then pushes the screen on this tab's navigation controller, animated.
    void pushHidingTabBar(const std::shared_ptr<platform::ViewController>& screen);

protected:
    void viewDidAppear(bool animated) override;
};

}  // namespace ui
