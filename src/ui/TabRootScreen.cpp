/*
 * Hides the tab bar around a push and brings it back on return; with no tab container or no
 * navigation controller, just that step is skipped.
 */
#include "ui/TabRootScreen.h"

#include "platform/screens/NavigationController.h"
#include "ui/CustomTabBarController.h"

namespace ui {

void TabRootScreen::pushHidingTabBar(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto tabs = customTabBarController(this)) tabs->hidesTabBar(true, true);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void TabRootScreen::viewDidAppear(bool animated)
{
    UIBaseViewController::viewDidAppear(animated);
    // A bar already showing is left alone.
    if (auto tabs = customTabBarController(this); tabs && tabs->tabBarHidden()) tabs->hidesTabBar(false, true);
}

}  // namespace ui
