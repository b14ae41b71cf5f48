#pragma once

#include "platform/screens/ViewController.h"
#include "ui/CustomTabBar.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

class CustomTabBarController;

// Asked before and told after a tab is shown. Both optional; an unanswered question is yes.
class CustomTabBarControllerDelegate {
public:
    virtual ~CustomTabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(CustomTabBarController& /*controller*/,
                                                            platform::ViewController& /*viewController*/)
    {
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(CustomTabBarController& /*controller*/,
                                                         platform::ViewController& /*viewController*/)
    {
    }
};

// The tab container: the selected tab's view above a 49-point bar of image buttons. Every tab
// keeps its navigation stack while the others are shown; tapping the selected tab takes it back
// to its root.
class CustomTabBarController : public platform::ViewController, public CustomTabBarDelegate {
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 49;

    CustomTabBarController(std::vector<std::shared_ptr<platform::ViewController>> viewControllers,
                           std::vector<TabImageDic> imageArray);

    const std::vector<std::shared_ptr<platform::ViewController>>& viewControllers() const { return m_viewControllers; }
    const std::vector<TabImageDic>& imagesArr() const { return m_imagesArr; }
    int selectedIndex() const { return m_selectedIndex; }
    std::shared_ptr<platform::ViewController> selectedViewController() const;
    CustomTabBar* tabBar();
    // The bar, when the view has been made (no view is made for asking).
    CustomTabBar* tabBarIfLoaded() const { return m_tabBar; }
    platform::View* transitionView() { view(); return m_transitionView; }

    void setDelegate(CustomTabBarControllerDelegate* delegate) { m_delegate = delegate; }
    CustomTabBarControllerDelegate* delegate() const { return m_delegate; }

    // Shows the tab and marks its button; an index that names no tab is refused.
    void setSelectedIndex(int index);
    void changeViewControllerAtIndex(int index) { setSelectedIndex(index); }
    void hidesTabBar(bool hide, bool animated);
    bool tabBarHidden() const { return m_tabBarHidden; }
    void setTabBarTransparent(bool transparent);

    // Insertion and removal keep selectedIndex on the tab it named (or, when that tab goes, on a
    // tab that is still there). Out-of-range indices are refused.
    void insertViewController(const std::shared_ptr<platform::ViewController>& viewController,
                              const TabImageDic& imageDic, int index);
    void removeViewControllerAtIndex(int index);

    // How many times the bar moved (each hide or show that had something to do).
    int tabBarMoves() const { return m_barMoves; }

    // CustomTabBarDelegate
    bool tabBarShouldSelectIndex(CustomTabBar& tabBar, int index) override;
    void tabBarDidSelectIndex(CustomTabBar& tabBar, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::vector<std::shared_ptr<platform::ViewController>> appearanceChildren() const override;

private:
    void displayViewAtIndex(int index);
    void layoutContent();

    std::vector<std::shared_ptr<platform::ViewController>> m_viewControllers;
    std::vector<TabImageDic> m_imagesArr;
    int m_selectedIndex = 0;
    bool m_tabBarHidden = false;
    bool m_transparent = false;
    int m_barMoves = 0;
    CustomTabBarControllerDelegate* m_delegate = nullptr;
    QPointer<platform::View> m_transitionView;
    QPointer<CustomTabBar> m_tabBar;
    std::shared_ptr<platform::ViewController> m_shown;   // the tab whose view the transition view shows
};

// The nearest tab container among the screen's parents; null outside one.
std::shared_ptr<CustomTabBarController> customTabBarController(const platform::ViewController* viewController);

}  // namespace ui
