/*
 * Keeps a set of screens as tabs and shows the selected one above, or under, a tab bar. A tap goes
 * from the bar to its delegate methods here and on to displayViewAtIndex, which swaps the views
 * and pairs the appearance calls. The controllers, their images and the bar's buttons share one
 * index, so inserting and removing change them together. The container must be owned by a
 * shared_ptr, as showing or removing a tab calls shared_from_this.
 */
#include "ui/CustomTabBarController.h"

#include "platform/views/Animation.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/KeyOrder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {
// Ctrl+Tab and Ctrl+Page Down go to the next tab, Ctrl+Shift+Tab and Ctrl+Page Up to the previous
// one (round from the last to the first), as a tap on that tab's button does: only while the tab
// bar shows on top, as a tap could reach it.
class TabKeys : public QObject {
public:
    // Goes with its tab container.
    explicit TabKeys(CustomTabBarController* tabs) : QObject(tabs), m_tabs(tabs)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt offers a key as a ShortcutOverride before it sends the key press. Accepting that
        // makes it arrive as a plain key press and not set off a shortcut.
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if ((event->type() != QEvent::KeyPress && !shortcut) || !m_tabs) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Page Up and Page Down on the numeric keypad carry an extra modifier, which would fail
        // the exact comparisons below.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        // With Shift held, Tab usually arrives as Key_Backtab, so the backward step takes either
        // key.
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown)) step = 1;
        else if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab))
            step = -1;
        else if (mods == Qt::ControlModifier && key->key() == Qt::Key_PageUp) step = -1;
        if (step == 0) return false;
        CustomTabBar* bar = m_tabs->tabBarIfLoaded();
        QWidget* window = bar ? bar->window() : nullptr;
        if (!window) return false;
        // The filter sits on the whole application and sees a key on its way to the native window
        // as well as to a widget, so both are matched against the bar's own window.
        const bool ours = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() == window
                                                  : watched == window->windowHandle();
        if (!ours || !bar->isVisible() || m_tabs->tabBarHidden() || platform::isCovered(bar)) return false;
        // A copy, so a tab added or removed during the click does not change the list in use.
        const auto buttons = bar->buttons();
        const int n = int(buttons.size());
        if (n == 0) return false;
        key->accept();
        // The key is used up but moves nothing for the override or for repeats, so holding it down
        // steps one tab.
        if (shortcut || key->isAutoRepeat()) return true;
        // The remainder keeps the sign in C++, hence the added n: from tab 0 of 4 a step back
        // gives -1, then 3.
        const int to = ((m_tabs->selectedIndex() + step) % n + n) % n;
        if (platform::Button* b = buttons.at(size_t(to))) b->click();
        // The keys go to the tab now shown, as to any screen that comes on top, not stay on the
        // bar's button of the tab left.
        if (QWidget* focus = QApplication::focusWidget(); focus && bar->isAncestorOf(focus)) focus->clearFocus();
        platform::settleKeysOnTopSoon();
        return true;
    }

private:
    QPointer<CustomTabBarController> m_tabs;
};
}  // namespace

CustomTabBarController::CustomTabBarController(std::vector<std::shared_ptr<platform::ViewController>> viewControllers,
                                               std::vector<TabImageDic> imageArray)
    : m_viewControllers(std::move(viewControllers)), m_imagesArr(std::move(imageArray))
{
    // One image set per controller: missing ones become empty sets and surplus ones are dropped,
    // so the bar gets a button for each tab.
    m_imagesArr.resize(m_viewControllers.size());
}

std::shared_ptr<platform::ViewController> CustomTabBarController::selectedViewController() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= int(m_viewControllers.size())) return nullptr;
    return m_viewControllers[size_t(m_selectedIndex)];
}

CustomTabBar* CustomTabBarController::tabBar()
{
    // Loads the view if need be, as the bar is made in loadView; before that m_tabBar is not there
    // to return.
    view();
    return m_tabBar;
}

void CustomTabBarController::loadView()
{
    const QSize screen = platform::Application::screenSize();
    const int w = screen.width(), h = screen.height();
    auto* container = new platform::View(QRectF(0, 0, w, h));
    m_transitionView = new platform::View(QRectF(0, 0, w, h - kTabBarHeight), container);
    // Red shows only where a tab's view leaves the area uncovered.
    m_transitionView->setBackgroundColor(Qt::red);
    m_tabBar = new CustomTabBar(QRectF(0, h - kTabBarHeight, w, kTabBarHeight), m_imagesArr, container);
    m_tabBar->setDelegate(this);
    m_tabBar->setBackgroundImage(QStringLiteral("bottom_bg.png"));
    setView(container);
}

void CustomTabBarController::viewDidLoad()
{
    new TabKeys(this);
    // The container follows its view's size (the window, or the screen it is laid over).
    QPointer<CustomTabBarController> self = this;
    connect(view(), &platform::View::layoutChanged, this, [self] {
        if (!self || !self->m_tabBar) return;
        const int h = self->view()->height();
        // A hidden bar stands just below the bottom edge, so a resize has to move it to the new
        // edge or it would come into sight.
        self->m_tabBar->setGeometry(0, self->m_tabBarHidden ? h : h - kTabBarHeight, self->view()->width(),
                                    kTabBarHeight);
        self->layoutContent();
    });
    setSelectedIndex(0);
}

void CustomTabBarController::viewDidLayoutSubviews() { layoutContent(); }

std::vector<std::shared_ptr<platform::ViewController>> CustomTabBarController::appearanceChildren() const
{
    if (m_shown) return {m_shown};
    return {};
}

void CustomTabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(m_viewControllers.size())) return;
    // The view must be loaded first, since the lines below use the bar and the content area made
    // with it.
    view();
    displayViewAtIndex(index);
    // The bar reports this selection back through tabBarDidSelectIndex, so displayViewAtIndex runs
    // a second time and finds the tab already shown. A tab that is a navigation controller is
    // therefore taken to its root.
    m_tabBar->selectTabAtIndex(index);
}

bool CustomTabBarController::tabBarShouldSelectIndex(CustomTabBar&, int index)
{
    if (index < 0 || index >= int(m_viewControllers.size())) return false;
    if (!m_delegate) return true;
    return m_delegate->tabBarControllerShouldSelectViewController(*this, *m_viewControllers[size_t(index)]);
}

void CustomTabBarController::tabBarDidSelectIndex(CustomTabBar&, int index) { displayViewAtIndex(index); }

void CustomTabBarController::displayViewAtIndex(int index)
{
    if (index < 0 || index >= int(m_viewControllers.size())) return;
    // Keeps the container alive to the end of the method, whatever the delegate and the screens do
    // in their callbacks.
    auto self = shared_from_this();
    auto target = m_viewControllers[size_t(index)];
    // Both must match: after the shown tab is removed, the selected index can stay the same while
    // nothing is shown, and then a view has to be put up, not popped.
    if (index == m_selectedIndex && m_shown == target) {
        // Tapped again: back to the tab's root.
        if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(target))
            nav->popToRootViewController(true);
        return;
    }
    m_selectedIndex = index;
    const bool visible = isVisible();
    auto previous = m_shown;
    // The order is: old begins to go, new begins to come, views change over, old ends, new ends.
    // While the container is off screen these calls are left out.
    if (previous && visible) previous->beginAppearance(false, false);
    if (previous && target) {
        if (auto* v = previous->viewIfLoaded()) {
            // Taken off the content area but not deleted, so the tab comes back with the view it
            // had.
            v->hide();
            v->setParent(nullptr);
        }
    }
    m_shown = target;
    if (visible) target->beginAppearance(true, false);
    platform::View* content = target->view();
    content->setParent(m_transitionView);
    content->setGeometry(m_transitionView->rect());
    addChildViewController(target);
    content->show();
    if (previous && visible) previous->endAppearance();
    if (visible) target->endAppearance();
    if (m_delegate) m_delegate->tabBarControllerDidSelectViewController(*this, *target);
}

void CustomTabBarController::hidesTabBar(bool hide, bool animated)
{
    m_tabBarHidden = hide;
    view();
    const int height = view()->height();
    const int targetY = hide ? height : height - kTabBarHeight;
    // A bar already in place starts no animation and does not count as a move.
    if (m_tabBar->y() == targetY) return;
    ++m_barMoves;
    QPointer<CustomTabBarController> self = this;
    platform::Animation::animate(animated ? 0.3 : 0.0, [self, targetY] {
        if (!self) return;
        self->m_tabBar->move(self->m_tabBar->x(), targetY);
        // The content ends where the bar begins, so it has to be laid out again once the bar has
        // moved.
        self->layoutContent();
    });
}

void CustomTabBarController::setTabBarTransparent(bool transparent)
{
    m_transparent = transparent;
    view();
    layoutContent();
}

void CustomTabBarController::layoutContent()
{
    if (!m_transitionView || !m_tabBar) return;
    const int w = view()->width();
    // Transparent: the content runs under the bar. Otherwise it ends where the bar begins (the
    // bottom of the screen while the bar is hidden).
    const int height = m_transparent ? view()->height() : m_tabBar->y();
    m_transitionView->setGeometry(0, 0, w, height);
    if (m_shown && m_shown->viewIfLoaded()) m_shown->viewIfLoaded()->setGeometry(m_transitionView->rect());
}

void CustomTabBarController::insertViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                  const TabImageDic& imageDic, int index)
{
    // An index equal to the count is allowed and appends the tab. A controller that is already a
    // tab is refused just below.
    if (!viewController || index < 0 || index > int(m_viewControllers.size())) return;
    if (std::find(m_viewControllers.begin(), m_viewControllers.end(), viewController) != m_viewControllers.end())
        return;
    m_viewControllers.insert(m_viewControllers.begin() + index, viewController);
    m_imagesArr.insert(m_imagesArr.begin() + index, imageDic);
    // The shown tab moves up by one when the new one lands at or before it: with tab 1 shown,
    // inserting at 0 makes it 2. The shown view stays as it is.
    if (m_shown && index <= m_selectedIndex) ++m_selectedIndex;
    // Before the view is loaded there is no bar to change; loadView will build it from
    // m_imagesArr.
    if (m_tabBar) m_tabBar->insertTabWithImageDic(imageDic, index);
}

void CustomTabBarController::removeViewControllerAtIndex(int index)
{
    if (index < 0 || index >= int(m_viewControllers.size())) return;
    auto self = shared_from_this();
    auto removed = m_viewControllers[size_t(index)];
    const bool wasShown = removed == m_shown;
    const bool visible = isVisible();
    if (wasShown && visible) removed->beginAppearance(false, false);
    if (auto* v = removed->viewIfLoaded()) {
        v->hide();
        v->setParent(nullptr);
    }
    if (wasShown) {
        // Cleared before the next tab is shown, so displayViewAtIndex does not treat the removed
        // screen as the previous one and send it a second round of appearance calls.
        m_shown.reset();
        if (visible) removed->endAppearance();
    }
    removed->removeFromParentViewController();
    m_viewControllers.erase(m_viewControllers.begin() + index);
    m_imagesArr.erase(m_imagesArr.begin() + index);
    if (m_tabBar) m_tabBar->removeTabAtIndex(index);
    // Follows the shown tab when an earlier one goes: selected 2, removed 0, gives 1. If the
    // selected tab was the last of four, 3 is limited to 2, the new last.
    if (index < m_selectedIndex) --m_selectedIndex;
    const int count = int(m_viewControllers.size());
    m_selectedIndex = count == 0 ? 0 : std::min(m_selectedIndex, count - 1);
    if (wasShown && count > 0) {
        // The tab shown went: show the one that now holds the selected index.
        displayViewAtIndex(m_selectedIndex);
        // Marks the button without telling the delegate; selectTabAtIndex would report back here
        // and take the newly shown tab to its root.
        m_tabBar->changeTabAtIndex(m_selectedIndex);
    } else if (m_tabBar) {
        m_tabBar->changeTabAtIndex(m_selectedIndex);
    }
    releaseLater(removed);
}

// Finds the nearest tab container above a screen. The search starts at the parent, so a container
// passed in is not its own answer; null comes back when there is none.
std::shared_ptr<CustomTabBarController> customTabBarController(const platform::ViewController* viewController)
{
    if (!viewController) return nullptr;
    auto current = viewController->parentViewController();
    while (current) {
        if (auto container = std::dynamic_pointer_cast<CustomTabBarController>(current)) return container;
        auto next = current->parentViewController();
        // A controller that gives itself as its parent would keep the loop going for ever.
        if (next == current) return nullptr;
        current = next;
    }
    return nullptr;
}

}  // namespace ui
