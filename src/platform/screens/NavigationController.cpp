/*
 * Keeps a stack of screens and shows the last one under a bar it builds itself. Pushes, pops and
 * setViewControllers() change m_stack first; where the top changes, transition() then runs the
 * appearance callbacks, swaps the two views and has updateBar() fill the bar from the new top's
 * navigation item. The items' views are only borrowed: updateBar() takes the previous ones out
 * before it puts others in, and layout() places what it finds there. Until the view loads just the
 * stack changes, and loadView() then installs whatever is on top. The button that leads back
 * carries a property by which backButtonOnTop() finds it.
 */
#include "platform/screens/NavigationController.h"

#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace platform {

namespace {
// Marks the left button that the bar shows as its screen's way back.
constexpr const char* kBackButton = "qorvBackButton";
}  // namespace

// The root is not adopted as a child here: weak_from_this() is still empty in a constructor, so
// the parent link could not be set. create() does it at once, else loadView() does it later.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
{
    if (root) m_stack.push_back(std::move(root));
}

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root)
{
    auto nav = std::make_shared<NavigationController>(nullptr);
    if (root) {
        nav->m_stack.push_back(root);
        nav->addChildViewController(root);
    }
    return nav;
}

void NavigationController::loadView()
{
    auto* v = new View();
    v->resize(Application::screenSize());
    v->setBackgroundColor(Qt::white);
    setView(v);
    // Connected after the resize above: once a view exists layout() uses the bar and its holders
    // unchecked, and those are made only below.
    connect(v, &View::layoutChanged, this, [this] { layout(); });

    m_bar = new View(v);
    m_bar->setBackgroundColor(rgb(248, 248, 248));
    auto* hairline = new View(QRectF(0, kTopHeight - 0.5, 2000, 0.5), m_bar);
    hairline->setBackgroundColor(rgb(200, 199, 204));
    hairline->setObjectName(QStringLiteral("hairline"));
    m_titleLabel = new Label(m_bar);
    m_titleLabel->setFont(Label::systemFont(17, true));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_leftHolder = new QWidget(m_bar);
    m_rightHolder = new QWidget(m_bar);

    for (auto& vc : m_stack) addChildViewController(vc);
    if (auto top = topViewController()) install(top);
    layout();
    updateBar();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const
{
    if (auto top = topViewController()) return {top};
    return {};
}

// The bar takes no room when either the caller or the screen on top hides it. A 320 by 568 view
// gives (0, 64, 320, 504) with the bar.
QRect NavigationController::contentRect() const
{
    const QSize size = viewIfLoaded() ? viewIfLoaded()->size() : Application::screenSize();
    const bool hidden = m_barHidden || m_barHiddenByScreen;
    const int top = hidden ? 0 : kTopHeight;
    return QRect(0, top, size.width(), size.height() - top);
}

void NavigationController::layout()
{
    View* v = viewIfLoaded();
    if (!v) return;
    const int w = v->width();
    const bool hidden = m_barHidden || m_barHiddenByScreen;
    m_bar->setGeometry(0, 0, w, kTopHeight);
    m_bar->setVisible(!hidden);
    m_bar->raise();
    if (auto top = topViewController(); top && top->viewIfLoaded()) top->viewIfLoaded()->setGeometry(contentRect());

    // Items sit in the 44-point bar below the status bar, 8 points from the edges.
    const int y = kStatusBarHeight;
    QWidget* left = m_leftHolder;
    QWidget* right = m_rightHolder;
    const QWidget* leftView = left->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QWidget* rightView = right->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QSize ls = leftView ? leftView->size() : QSize(0, 0);
    const QSize rs = rightView ? rightView->size() : QSize(0, 0);
    left->setGeometry(8, y + (kBarHeight - ls.height()) / 2, ls.width(), ls.height());
    right->setGeometry(w - 8 - rs.width(), y + (kBarHeight - rs.height()) / 2, rs.width(), rs.height());
    // The same room is kept on both sides, so the title stays centred however unequal the items
    // are. With a 50-wide button at the left and nothing at the right, side is 60 + 12 = 72,
    // leaving 176 of 320 for the title.
    const int side = std::max({ls.width(), rs.width(), 60}) + 12;
    if (m_shownTitleView) {
        const QSize ts = m_shownTitleView->size();
        m_shownTitleView->move((w - ts.width()) / 2, y + (kBarHeight - ts.height()) / 2);
    }
    m_titleLabel->setGeometry(side, y, std::max(0, w - 2 * side), kBarHeight);
}

void NavigationController::viewDidLayoutSubviews() { layout(); }

void NavigationController::updateBar()
{
    if (!viewIfLoaded()) return;
    // Give the previous items' views back to their items.
    for (QWidget* holder : {m_leftHolder.data(), m_rightHolder.data()}) {
        for (QWidget* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The mark lasts only for the stay in the bar: the same view may be shown next where
            // it is no way back, as on a root.
            child->setProperty(kBackButton, QVariant());
            child->hide();
            child->setParent(nullptr);
        }
    }
    auto top = topViewController();
    // The title view the screen on top keeps (its segments, which changed its bar items) stays
    // where it is: taken out and put back, it would lose the keys it holds.
    QWidget* keptTitleView = top ? top->navigationItem().titleView.data() : nullptr;
    if (m_shownTitleView && m_shownTitleView != keptTitleView) {
        m_shownTitleView->hide();
        m_shownTitleView->setParent(nullptr);
        m_shownTitleView = nullptr;
    }
    if (m_defaultBack) delete m_defaultBack.data();

    m_barHiddenByScreen = top && top->prefersNavigationBarHidden();
    if (!top) {
        m_titleLabel->setText(QString());
        layout();
        return;
    }
    NavigationItem& item = top->navigationItem();
    m_titleLabel->setText(item.title.isEmpty() ? top->title() : item.title);
    m_titleLabel->setVisible(!item.titleView);
    // The parent is looked at too, so a title view that something else took out of the bar is put
    // back although m_shownTitleView still names it.
    if (item.titleView && (m_shownTitleView != item.titleView || item.titleView->parentWidget() != m_bar)) {
        m_shownTitleView = item.titleView;
        m_shownTitleView->setParent(m_bar);
        m_shownTitleView->show();
    }
    // Returns false only when there is no item, which is what lets the default back button in
    // below.
    auto adopt = [](QWidget* holder, const std::shared_ptr<BarButtonItem>& barItem) {
        if (!barItem) return false;
        QWidget* custom = barItem->customView();
        if (!custom) {
            auto* b = new Button(holder);
            b->setTitle(barItem->title());
            b->setTitleColor(rgb(239, 101, 26));
            b->resize(b->sizeHint());
            // Weak, because the item comes to own this button as its custom view; a strong pointer
            // in the button's action would close a ring and neither would be freed.
            std::weak_ptr<BarButtonItem> weak = barItem;
            b->addTarget([weak] { if (auto i = weak.lock()) i->trigger(); });
            barItem->setCustomView(b);
            custom = b;
        }
        custom->setParent(holder);
        custom->move(0, 0);
        custom->show();
        return true;
    };
    adopt(m_rightHolder, item.rightBarButtonItem);
    if (!adopt(m_leftHolder, item.leftBarButtonItem) && m_stack.size() > 1 && !item.hidesBackButton) {
        auto* back = new Button(m_leftHolder);
        back->setTitle(QStringLiteral("返回"));
        back->setTitleColor(rgb(239, 101, 26));
        back->resize(50, 30);
        std::weak_ptr<NavigationController> self = sharedAs<NavigationController>();
        back->addTarget([self] { if (auto nav = self.lock()) nav->popViewController(true); });
        back->show();
        m_defaultBack = back;
    }
    if (m_stack.size() > 1)
        for (QWidget* left : m_leftHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            left->setProperty(kBackButton, true);
    layout();
}

// Several stacks in one window can each have a marked button; the first that passes all the tests
// is returned. A left item that is not itself a QAbstractButton carries the mark but is never
// found.
QAbstractButton* NavigationController::backButtonOnTop(const QWidget* window)
{
    if (!window) return nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->property(kBackButton).toBool()) continue;
        if (button->isVisible() && button->isEnabled() && isUserInteractionEnabled(button) && !isCovered(button))
            return button;
    }
    return nullptr;
}

void NavigationController::install(const std::shared_ptr<ViewController>& vc)
{
    View* content = vc->view();
    content->setParent(view());
    content->setGeometry(contentRect());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    content->show();
    m_bar->raise();
}

void NavigationController::uninstall(const std::shared_ptr<ViewController>& vc)
{
    if (View* content = vc->viewIfLoaded()) {
        content->hide();
        content->setParent(nullptr);
    }
}

// The animated flag only reaches the callbacks; the views are swapped at once. Both screens hear
// the first half of their callbacks before the swap and the second half after it. While this
// controller is not shown nobody is told, and the new top hears its callbacks when the controller
// appears.
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated)
{
    const bool shown = isVisible();
    if (!viewIfLoaded()) return;  // the stack is shown when the view loads
    if (to) to->view();           // a screen loads before the transition tells anyone
    // Has to come before uninstall(): hiding the view takes the focus out of it.
    if (from && shown) from->rememberFocus();
    if (from && shown) from->beginAppearance(false, animated);
    if (to && shown) to->beginAppearance(true, animated);
    if (from) uninstall(from);
    if (to) install(to);
    // install() used the bar setting of the screen before; this reads the new screen's wish, and
    // its layout() gives the view its final rectangle.
    updateBar();
    if (from && shown) from->endAppearance();
    if (to && shown) to->endAppearance();
    // Back on a screen (a pop), the keys go to the field the broker left it in.
    if (to && shown) to->giveFocusBack();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated)
{
    if (!vc) return;
    if (std::find(m_stack.begin(), m_stack.end(), vc) != m_stack.end()) return;
    auto from = topViewController();
    m_stack.push_back(vc);
    // Adopted before the view loads, so navigationController() already answers in the new screen's
    // viewDidLoad().
    addChildViewController(vc);
    transition(from, vc, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    if (m_stack.size() <= 1) return nullptr;
    // Keeps the controller alive if a callback below drops its last owner.
    auto self = shared_from_this();
    auto from = m_stack.back();
    m_stack.pop_back();
    transition(from, topViewController(), animated);
    // Last, so the screen can still reach its navigation controller in its disappearance
    // callbacks.
    from->removeFromParentViewController();
    return from;
}

// With A, B, C, D on the stack, going to B returns C and D; only D, the screen on top, is sent
// disappearance callbacks. A screen that is not on the stack, or is already on top, changes
// nothing and gives an empty list.
std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated)
{
    auto it = std::find(m_stack.begin(), m_stack.end(), vc);
    if (it == m_stack.end() || it + 1 == m_stack.end()) return {};
    auto self = shared_from_this();
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    auto from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    transition(from, vc, animated);
    for (auto& p : popped) p->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.empty()) return {};
    return popToViewController(m_stack.front(), animated);
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& stack,
                                              bool animated)
{
    auto self = shared_from_this();
    auto from = topViewController();
    // The copy keeps dropped screens alive until the transition is over.
    auto old = m_stack;
    m_stack = stack;
    for (auto& vc : m_stack) addChildViewController(vc);
    auto to = topViewController();
    // With the same screen on top only the bar can differ: going from A, B to B alone takes its
    // back button away.
    if (from != to) transition(from, to, animated);
    else updateBar();
    for (auto& o : old)
        if (std::find(m_stack.begin(), m_stack.end(), o) == m_stack.end()) o->removeFromParentViewController();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    layout();
}

void NavigationController::setBarTintColor(const QColor& color)
{
    // Loads the view if need be, as the bar does not exist before that.
    view();
    m_bar->setBackgroundColor(color);
}

void NavigationController::setTitleColor(const QColor& color)
{
    view();
    m_titleLabel->setTextColor(color);
}

}  // namespace platform
