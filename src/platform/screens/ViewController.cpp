/*
 * Gives a screen its view on first use, its place among parents and presenters, its appearance
 * callbacks and its memory of the keyboard focus. Whoever shows or hides a screen calls
 * beginAppearance(), moves the views and then calls endAppearance(); both pass the call on to
 * appearanceChildren(). Children and presented screens are held strongly and look back through
 * weak pointers, so no ring keeps them alive. Much of this needs the screen to be owned by a
 * shared pointer already. A screen taken away goes through releaseLater(), as its own code may
 * still be running.
 */
#include "platform/screens/ViewController.h"

#include "platform/views/KeyOrder.h"

#include "platform/core/Application.h"
#include "platform/kits/Analytics.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/WindowLayers.h"
#include "platform/core/Timer.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Children's views may sit inside ours: let them go before ours is deleted, so each screen
    // deletes only its own view.
    for (const auto& child : m_children) {
        if (child && child->m_view && child->m_view->parentWidget()) child->m_view->setParent(nullptr);
    }
    // The presented screen's view hangs on the window, not inside ours; taken off here, it cannot
    // stay there with no presenter left to dismiss it.
    if (m_presented && m_presented->m_view) m_presented->m_view->setParent(nullptr);
    if (m_view) delete m_view.data();
    // The title view is the screen's own, like its bar items' views: a bar only shows it while the
    // screen is on top and gives it back (parentless) otherwise, so nothing else would delete it.
    if (m_navigationItem.titleView) delete m_navigationItem.titleView.data();
}

View* ViewController::view()
{
    // While loadView() runs, a call to view() from inside it returns what has been set so far
    // instead of starting a second load. The flag is cleared before viewDidLoad(), which can use
    // view() as usual.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view) setView(new View());
        m_loading = false;
        viewDidLoad();
    }
    return m_view.data();
}

void ViewController::setView(View* view)
{
    if (m_view && m_view != view) delete m_view.data();
    m_view = view;
    markScreenView(view);
}

void ViewController::loadView()
{
    auto* v = new View();
    const QSize screen = Application::screenSize();
    v->resize(screen);
    v->setBackgroundColor(Qt::white);
    setView(v);
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    m_navigationItem.title = title;
    navigationItemChanged();
}

void ViewController::navigationItemChanged()
{
    // updateBar() reads the screen on top, so a change to a covered screen shows only once that
    // screen is on top again.
    if (auto nav = navigationController()) nav->updateBar();
}

// A child has one parent: a former one lets go of it first, and adding it twice keeps one entry.
// Called from a constructor this would leave the child without a parent, as weak_from_this() is
// empty there.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this) return;
    if (auto old = child->m_parent.lock(); old && old.get() != this) child->removeFromParentViewController();
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::removeFromParentViewController()
{
    auto parent = m_parent.lock();
    m_parent.reset();
    if (!parent) return;
    auto self = shared_from_this();  // the parent may hold the last reference
    auto& kids = parent->m_children;
    kids.erase(std::remove(kids.begin(), kids.end(), self), kids.end());
    releaseLater(self);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    auto p = m_parent.lock();
    while (p) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
        p = p->m_parent.lock();
    }
    return nullptr;
}

std::vector<std::shared_ptr<ViewController>> ViewController::lineage() const
{
    std::vector<std::shared_ptr<ViewController>> line;
    // A presenter is followed only from a screen without a parent: for a screen in a stack that A
    // presented, the line is the screen, the stack, A and then A's own parents.
    for (auto s = std::const_pointer_cast<ViewController>(shared_from_this()); s;) {
        line.push_back(s);
        auto up = s->m_parent.lock();
        s = up ? up : s->m_presenting.lock();
    }
    return line;
}

// Goes down from the root: a presented screen comes before any child, then the last child that has
// appeared or is appearing. Null without an application or a root.
std::shared_ptr<ViewController> ViewController::screenOnTop()
{
    auto* app = Application::instance();
    std::shared_ptr<ViewController> top = app ? app->rootViewController() : nullptr;
    while (top) {
        if (top->m_presented) {
            top = top->m_presented;
            continue;
        }
        std::shared_ptr<ViewController> shown;
        for (auto it = top->m_children.rbegin(); it != top->m_children.rend() && !shown; ++it)
            if ((*it)->m_appearState == Appeared || (*it)->m_appearState == Appearing) shown = *it;
        if (!shown) break;
        top = shown;
    }
    return top;
}

void ViewController::takeAwayWindowLayers() const { WindowLayers::takeAway(*this); }

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion)
{
    // A screen presents one other at a time; a second request is dropped and its completion is not
    // called.
    if (!vc || m_presented) return;
    auto* app = Application::instance();
    if (!app) return;
    rememberFocus();
    m_presented = vc;
    vc->m_presenting = weak_from_this();
    View* v = vc->view();
    v->setParent(app->window());
    v->setGeometry(QRect(QPoint(0, 0), Application::screenSize()));
    vc->beginAppearance(true, animated);
    v->show();
    v->raise();
    // raise() put the screen over everything in the window, so the overlays are brought back above
    // it.
    app->raiseOverlays();
    vc->endAppearance();
    // A layer of this screen's over the window: it goes with this screen, as its dismissal takes it.
    WindowLayers::claim(v, this, [presenter = weak_from_this()] {
        if (auto p = presenter.lock()) p->dismissViewController(false);
    });
    if (completion) completion();
}

// Where B was presented by A and itself presents C, a call on B takes away C, not B. With nothing
// to dismiss, completion still runs.
void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // Called on the presented screen or on its presenter: either way the presented one goes.
    std::shared_ptr<ViewController> presenter = m_presented ? shared_from_this() : m_presenting.lock();
    if (!presenter || !presenter->m_presented) {
        if (completion) completion();
        return;
    }
    auto vc = presenter->m_presented;
    vc->beginAppearance(false, animated);
    if (vc->m_view) {
        vc->m_view->hide();
        vc->m_view->setParent(nullptr);
    }
    vc->endAppearance();
    // The links are cut after the callbacks, so the leaving screen still has its presenter in
    // viewDidDisappear().
    presenter->m_presented.reset();
    vc->m_presenting.reset();
    releaseLater(vc);  // dismissal often starts inside the presented screen's own handler
    presenter->giveFocusBack();
    if (completion) completion();
}

// A repeated call in the same direction is ignored, so each callback goes out once per change. The
// state is set before the callback, which makes this hold for calls from inside it too.
void ViewController::beginAppearance(bool appearing, bool animated)
{
    if (appearing && (m_appearState == Appeared || m_appearState == Appearing)) return;
    if (!appearing && (m_appearState == Disappeared || m_appearState == Disappearing)) return;
    auto self = shared_from_this();
    m_appearAnimated = animated;
    view();
    if (appearing) {
        m_appearState = Appearing;
        viewWillAppear(animated);
    } else {
        m_appearState = Disappearing;
        viewWillDisappear(animated);
    }
    // The page is counted either here or in endAppearance(), never in both.
    if (!m_pageCountedOnceShown) logPageView(appearing);
    for (auto& child : appearanceChildren()) child->beginAppearance(appearing, animated);
}

void ViewController::logPageView(bool begin)
{
    const QString page = analyticsPageName();
    if (page.isEmpty()) return;
    if (begin) Analytics::beginLogPageView(page);
    else Analytics::endLogPageView(page);
}

void ViewController::endAppearance()
{
    auto self = shared_from_this();
    bool appeared = false;
    if (m_appearState == Appearing) {
        m_appearState = Appeared;
        viewDidLayoutSubviews();
        viewDidAppear(m_appearAnimated);
        appeared = true;
    } else if (m_appearState == Disappearing) {
        m_appearState = Disappeared;
        viewDidDisappear(m_appearAnimated);
    } else {
        return;
    }
    if (m_pageCountedOnceShown) logPageView(appeared);
    for (auto& child : appearanceChildren()) child->endAppearance();
    // A screen that came on top takes the keys where nobody on top has them.
    if (appeared) settleKeysOnTopSoon();
}

void ViewController::rememberFocus()
{
    m_focusWhenCovered = nullptr;
    auto* app = Application::instance();
    QWidget* focus = app ? app->window()->focusWidget() : nullptr;
    if (!focus || !m_view) return;
    // The title view is asked apart, as it sits in the bar, outside the screen's view.
    const QWidget* titleView = m_navigationItem.titleView.data();
    if (m_view->isAncestorOf(focus) || (titleView && (titleView == focus || titleView->isAncestorOf(focus))))
        m_focusWhenCovered = focus;
}

void ViewController::giveFocusBack()
{
    // Taken out at once: it serves one return only, even if the tests below refuse it.
    const QPointer<QWidget> had = std::exchange(m_focusWhenCovered, nullptr);
    auto* app = Application::instance();
    if (!had || !app || had->window() != app->window()) return;
    // Only when the focus went nowhere (it left with the screen that was on top): a widget the
    // broker chose meanwhile, or the screen's own code, keeps it.
    QWidget* window = app->window();
    QWidget* now = window->focusWidget();
    if (now && now != window && now->isVisible()) return;
    if (!had->isVisible() || !had->isEnabled() || had->focusPolicy() == Qt::NoFocus || isCovered(had)) return;
    if (auto* field = qobject_cast<TextField*>(had.data())) field->becomeFirstResponder();
    else had->setFocus(Qt::OtherFocusReason);
}

// A container has to override this; children it does not return get no callbacks through it.
std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const { return {}; }

// The zero timer fires once control is back in the event loop, so code still running in the object
// can return first. Only this reference is dropped; other owners keep the object.
void releaseLater(std::shared_ptr<void> object)
{
    if (!object) return;
    QTimer::singleShot(0, [object = std::move(object)]() mutable { object.reset(); });
}

}  // namespace platform
