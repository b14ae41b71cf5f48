#pragma once

#include "platform/screens/BarButtonItem.h"
#include "platform/views/View.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class View;
class NavigationController;

// A screen. Its root view is made lazily (loadView, then viewDidLoad) and owned by the screen;
// containers re-parent it while shown and release it when it leaves. Screens are held by
// std::shared_ptr: navigation stacks, tab containers and presenting screens own their children,
// a child knows its parent weakly.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
    Q_OBJECT
public:
    ViewController();
    ~ViewController() override;

    View* view();                       // loads on first use
    bool isViewLoaded() const { return m_view != nullptr; }
    View* viewIfLoaded() const { return m_view.data(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem& navigationItem() { return m_navigationItem; }
    // Tells the navigation bar to show this screen's items again.
    void navigationItemChanged();

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    // The nearest navigation controller up the parent chain.
    std::shared_ptr<NavigationController> navigationController() const;

    // Modal presentation over the whole window.
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }

    // This screen and the screens it lies in, innermost first: its parent, or the screen that
    // presented it, and theirs, up to the window's root screen or as far as the line goes (a
    // screen already taken out of its container ends it).
    std::vector<std::shared_ptr<ViewController>> lineage() const;
    // The screen on top of the window now: from the root screen down, the screen a screen
    // presented, else its child that shows (the selected tab, the top of a stack).
    static std::shared_ptr<ViewController> screenOnTop();
    // This screen and the screens inside it go for good (a tab container at a logout): the layers
    // they have over the window go now (alerts, sheets, presented screens, cards, viewers), and
    // any they put up later goes as it comes. See WindowLayers.
    void takeAwayWindowLayers() const;

    // Appearance, called by containers. Each fires once per transition.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    bool isVisible() const { return m_appearState == Appeared; }

    // When true the navigation controller hides its bar while this screen is on top.
    bool prefersNavigationBarHidden() const { return m_hidesBar; }
    void setPrefersNavigationBarHidden(bool hidden) { m_hidesBar = hidden; }
    // The tab container hides its bar while such a screen is pushed.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }

    template <class T>
    std::shared_ptr<T> sharedAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
    template <class T>
    std::weak_ptr<T> weakAs() { return sharedAs<T>(); }

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Containers lay out their children here.
    virtual void viewDidLayoutSubviews() {}
    // The page usage analytics counts this screen's visits under; a screen that names none (the
    // default) is not counted. A visit is begun as the screen starts to appear and ended as it
    // starts to disappear, or, when counted once shown, from fully shown to fully gone.
    virtual QString analyticsPageName() const { return {}; }
    void setPageCountedOnceShown(bool onceShown) { m_pageCountedOnceShown = onceShown; }
    // The children shown right now, which appear and disappear with this screen (a tab container's
    // selected tab).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;
    void setView(View* view);

    friend class NavigationController;

private:
    enum AppearState { Disappeared, Appearing, Appeared, Disappearing };
    void logPageView(bool begin);
    // The widget of this screen that had the keyboard focus when another screen came over it
    // (pushed or presented), and the focus given back to it when that screen goes.
    void rememberFocus();
    void giveFocusBack();
    QPointer<View> m_view;
    QString m_title;
    NavigationItem m_navigationItem;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    AppearState m_appearState = Disappeared;
    bool m_appearAnimated = false;
    bool m_hidesBar = false;
    bool m_hidesBottomBar = false;
    bool m_loading = false;
    bool m_pageCountedOnceShown = false;
    QPointer<QWidget> m_focusWhenCovered;
};

// Keeps an object alive until the current event handler has returned (a container removed from
// inside one of its own screens' handlers).
void releaseLater(std::shared_ptr<void> object);

}  // namespace platform
