// The tab container: showing tabs, tapping the selected tab, hiding and showing the bar, finding
// the container from any screen, inserting and removing tabs.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "ui/CustomTabBarController.h"
#include "ui/TabRootScreen.h"

using namespace qorvtest;
using platform::NavigationController;
using platform::ViewController;
using ui::CustomTabBarController;

namespace {

// Runs a tab container as the app's root, with a navigation stack in each tab, and checks how
// selection, stacks and bar geometry change together. build() must come first in each test: it
// fills roots, creates the container and connects the delegate. CountingRoot tells how often a
// tab's root has appeared, and Refusing can veto one tab and records those that were shown. The
// tests then act through button taps or direct calls and compare indexes, visibility and frames on
// the 320 × 568 screen.
class CountingRoot : public ui::TabRootScreen {
public:
    int appeared = 0;

protected:
    void viewDidAppear(bool animated) override
    {
        // The base class must still run after the count, so that the root behaves as an ordinary
        // tab root.
        ++appeared;
        ui::TabRootScreen::viewDidAppear(animated);
    }
};

struct Refusing : ui::CustomTabBarControllerDelegate {
    // The index of the tab to refuse; a negative value allows all of them. It is looked up in the
    // current list at each question, so it has to be a valid index and names another tab once the
    // list shifts.
    int refuse = -1;
    std::vector<ViewController*> shown;
    bool tabBarControllerShouldSelectViewController(CustomTabBarController& c, ViewController& vc) override
    {
        return refuse < 0 || c.viewControllers()[size_t(refuse)].get() != &vc;
    }
    void tabBarControllerDidSelectViewController(CustomTabBarController&, ViewController& vc) override
    {
        shown.push_back(&vc);
    }
};

class TabContainerTest : public AppFixture {
protected:
    // Makes the given number of tabs, at most four because names has four entries. Tab 1, for
    // example, gets the title "tab1", the normal image "friends-n.png", and "friends-p.png" for
    // both highlighted and selected.
    void build(int tabs = 3)
    {
        std::vector<std::shared_ptr<ViewController>> navs;
        std::vector<ui::TabImageDic> images;
        const char* names[] = {"buildding", "friends", "me", "buildding"};
        for (int i = 0; i < tabs; ++i) {
            auto root = std::make_shared<CountingRoot>();
            root->setTitle(QStringLiteral("tab%1").arg(i));
            roots.push_back(root);
            navs.push_back(NavigationController::create(root));
            const QString n = names[i];
            images.push_back({{"Default", n + "-n.png"}, {"Highlighted", n + "-p.png"}, {"Selected", n + "-p.png"}});
        }
        tabs_ = std::make_shared<CustomTabBarController>(navs, images);
        // The delegate is set before the container becomes the root, so shown may already hold
        // entries when build() returns.
        tabs_->setDelegate(&delegate);
        app().setRootViewController(tabs_);
        processEvents();
    }
    // Looks the stack up by its present position, so after an insertion or removal the same number
    // can mean another tab, while roots keeps the order of creation. The result is null if the tab
    // is not a navigation controller.
    std::shared_ptr<NavigationController> nav(int i)
    {
        return std::dynamic_pointer_cast<NavigationController>(tabs_->viewControllers()[size_t(i)]);
    }
    platform::Button* tabButton(int i) { return tabs_->tabBar()->buttons()[size_t(i)]; }

    std::vector<std::shared_ptr<CountingRoot>> roots;
    std::shared_ptr<CustomTabBarController> tabs_;
    Refusing delegate;
};

TEST_F(TabContainerTest, LaysOutTheBarAndShowsTheFirstTab)
{
    build();
    EXPECT_EQ(tabs_->selectedIndex(), 0);
    // The bar takes the bottom 49 of 568 and so starts at 519; the content gets the 519 above it.
    EXPECT_EQ(tabs_->tabBar()->geometry(), QRect(0, 568 - 49, 320, 49));
    EXPECT_EQ(tabs_->transitionView()->geometry(), QRect(0, 0, 320, 568 - 49));
    ASSERT_EQ(tabs_->tabBar()->buttons().size(), 3u);
    // A third of 320 is 106.67, which is rounded to 107 for both the position and the width.
    EXPECT_EQ(tabButton(1)->geometry(), QRect(107, 0, 107, 49));
    EXPECT_EQ(tabButton(1)->tag(), 1);
    EXPECT_TRUE(tabButton(0)->isSelected());
    EXPECT_FALSE(tabButton(1)->isSelected());
    EXPECT_TRUE(roots[0]->isVisible());
    EXPECT_EQ(roots[0]->appeared, 1);
}

TEST_F(TabContainerTest, SwitchingKeepsEachTabsStackAndTappingTheSelectedTabPopsToRoot)
{
    build();
    tap(tabButton(1));
    EXPECT_EQ(tabs_->selectedIndex(), 1);
    EXPECT_TRUE(tabButton(1)->isSelected());
    EXPECT_FALSE(tabButton(0)->isSelected());
    nav(1)->pushViewController(std::make_shared<ViewController>(), false);
    nav(1)->pushViewController(std::make_shared<ViewController>(), false);

    tap(tabButton(0));
    EXPECT_FALSE(roots[1]->isVisible());
    EXPECT_TRUE(roots[0]->isVisible());
    tap(tabButton(1));
    EXPECT_EQ(nav(1)->viewControllers().size(), 3u);  // the pushed screens are still there
    EXPECT_TRUE(nav(1)->topViewController()->isVisible());

    tap(tabButton(1));  // again: back to the root
    EXPECT_EQ(nav(1)->viewControllers().size(), 1u);
    EXPECT_TRUE(roots[1]->isVisible());
    // A tap at the root must not make the root appear a second time, which an unchanged count
    // shows.
    const int appeared = roots[1]->appeared;
    tap(tabButton(1));  // at the root: nothing changes
    EXPECT_EQ(roots[1]->appeared, appeared);

    // setSelectedIndex always lands on the tab's root.
    nav(2)->pushViewController(std::make_shared<ViewController>(), false);
    tabs_->setSelectedIndex(2);
    EXPECT_EQ(nav(2)->viewControllers().size(), 1u);
}

TEST_F(TabContainerTest, TheDelegateCanRefuseATabAndHearsEachShownTab)
{
    build();
    delegate.refuse = 2;
    // Drops what build() may have recorded, so that the single entry expected below can only come
    // from the taps.
    delegate.shown.clear();
    tap(tabButton(2));
    EXPECT_EQ(tabs_->selectedIndex(), 0);
    EXPECT_FALSE(tabButton(2)->isSelected());
    tap(tabButton(1));
    // Exactly one entry also shows that the refused tab was not reported as shown.
    ASSERT_EQ(delegate.shown.size(), 1u);
    EXPECT_EQ(delegate.shown[0], nav(1).get());
}

TEST_F(TabContainerTest, HidingMovesTheBarOnceAndTheContentFillsTheScreen)
{
    build();
    tabs_->hidesTabBar(true, true);
    // The second call finds the bar already hidden and must do nothing, so the move count stays at
    // 1.
    tabs_->hidesTabBar(true, true);
    EXPECT_TRUE(tabs_->tabBarHidden());
    EXPECT_EQ(tabs_->tabBarMoves(), 1);
    // At y = 568 the bar lies just below the screen, and the content grows from 519 to 568 in its
    // place.
    EXPECT_EQ(tabs_->tabBar()->y(), 568);
    EXPECT_EQ(tabs_->transitionView()->height(), 568);
    EXPECT_EQ(nav(0)->view()->height(), 568);
    tabs_->hidesTabBar(false, false);
    EXPECT_FALSE(tabs_->tabBarHidden());
    EXPECT_EQ(tabs_->tabBar()->y(), 568 - 49);
    EXPECT_EQ(tabs_->transitionView()->height(), 568 - 49);

    // A transparent bar stays where it is and the content reaches beneath it, so only the
    // content's height changes.
    tabs_->setTabBarTransparent(true);
    EXPECT_EQ(tabs_->transitionView()->height(), 568);
    tabs_->setTabBarTransparent(false);
    EXPECT_EQ(tabs_->transitionView()->height(), 568 - 49);
}

TEST_F(TabContainerTest, ARootShowsTheBarAgainWhenItsPushedScreenIsPopped)
{
    build();
    auto detail = std::make_shared<ViewController>();
    roots[0]->pushHidingTabBar(detail);
    EXPECT_TRUE(tabs_->tabBarHidden());
    EXPECT_EQ(nav(0)->topViewController(), detail);
    // Nothing here asks for the bar: popping back to the root is enough to show it again.
    nav(0)->popViewController(true);
    EXPECT_FALSE(tabs_->tabBarHidden());
    EXPECT_EQ(tabs_->tabBar()->y(), 568 - 49);
}

TEST_F(TabContainerTest, ScreensFindTheirContainerThroughTheirParents)
{
    build();
    auto pushed = std::make_shared<ViewController>();
    nav(0)->pushViewController(pushed, false);
    // The search goes up from the pushed screen through its navigation stack to the container.
    EXPECT_EQ(ui::customTabBarController(pushed.get()), tabs_);
    EXPECT_EQ(ui::customTabBarController(roots[0].get()), tabs_);
    auto outside = std::make_shared<ViewController>();
    EXPECT_EQ(ui::customTabBarController(outside.get()), nullptr);
    EXPECT_EQ(ui::customTabBarController(nullptr), nullptr);
    // The search starts above the screen it is given, so the container does not find itself.
    EXPECT_EQ(ui::customTabBarController(tabs_.get()), nullptr);
}

TEST_F(TabContainerTest, InsertionAndRemovalKeepTheSelectionOnAValidTab)
{
    build();
    tap(tabButton(1));
    auto extra = NavigationController::create(std::make_shared<ViewController>());
    tabs_->insertViewController(extra, {{"Default", "me-n.png"}}, 0);
    EXPECT_EQ(tabs_->viewControllers().size(), 4u);
    // The insertion at 0 moves the shown tab from index 1 to 2. The selection follows the screen
    // and not the number, and the tags below are renumbered to match the new positions.
    EXPECT_EQ(tabs_->selectedIndex(), 2);  // still the tab that was shown
    EXPECT_EQ(tabs_->selectedViewController(), nav(2));
    EXPECT_EQ(tabButton(0)->tag(), 0);
    EXPECT_EQ(tabButton(3)->tag(), 3);
    EXPECT_EQ(tabButton(3)->width(), 80);

    tabs_->insertViewController(NavigationController::create(std::make_shared<ViewController>()), {}, 9);
    EXPECT_EQ(tabs_->viewControllers().size(), 4u);  // out of range: refused

    tabs_->removeViewControllerAtIndex(7);  // ignored
    EXPECT_EQ(tabs_->viewControllers().size(), 4u);

    // Removing a tab before the selected one moves the selection back from 2 to 1, on the same
    // screen.
    tabs_->removeViewControllerAtIndex(0);
    EXPECT_EQ(tabs_->selectedIndex(), 1);
    EXPECT_EQ(tabs_->selectedViewController(), nav(1));

    // Of the three tabs left, index 1 is selected. Removing index 2 leaves it alone; removing
    // index 1 then takes away the selected tab, which is also the last, so the selection has to
    // fall back to 0.
    tabs_->removeViewControllerAtIndex(2);  // the last tab, not the selected one
    tabs_->removeViewControllerAtIndex(1);  // the selected tab goes: its neighbour shows
    ASSERT_EQ(tabs_->viewControllers().size(), 1u);
    EXPECT_EQ(tabs_->selectedIndex(), 0);
    EXPECT_TRUE(tabs_->selectedViewController()->isVisible());
    EXPECT_TRUE(tabButton(0)->isSelected());

    tabs_->setSelectedIndex(5);  // refused
    EXPECT_EQ(tabs_->selectedIndex(), 0);
}

}  // namespace
