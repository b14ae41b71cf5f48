#include "rules/KeyboardRules.h"
#include "rules/MouseTraceRules.h"

#include "devserver/DevServer.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ViewController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "platform/web/WebView.h"
#include "ui/CustomTabBarController.h"
#include "ui/QVSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTest>
#include <cxxabi.h>
#include <cstdio>
#include <map>
#include <optional>

namespace qorvtest::rules {

namespace {

QRect inWindow(const QWidget* w, const QWidget* window)
{
    // A widget of another window (a menu Qt opened) lies nowhere in this one.
    if (w != window && !window->isAncestorOf(w)) return QRect(QPoint(-100000, -100000), w->size());
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Whether a press on `hit` is the row's own: it lies in the cell, and nothing between it and the
// cell is a control (a button, a field, a switch, a segmented control).
bool landsOnRow(QWidget* hit, QWidget* cell)
{
    if (!hit || (hit != cell && !cell->isAncestorOf(hit))) return false;
    for (QWidget* w = hit; w && w != cell; w = w->parentWidget())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<platform::Switch*>(w) ||
            qobject_cast<ui::QVSwitch*>(w) || qobject_cast<platform::SegmentedControl*>(w) ||
            qobject_cast<platform::PageControl*>(w))
            return false;
    return true;
}

QString describe(QWidget* w, QWidget* window)
{
    QString text;
    if (auto* b = qobject_cast<platform::Button*>(w)) text = b->currentTitle();
    if (text.isEmpty())
        for (auto* l : w->findChildren<platform::Label*>())
            if (l->isVisible() && !l->text().trimmed().isEmpty()) {
                text = l->text();
                break;
            }
    if (text.isEmpty()) {
        if (auto* b = qobject_cast<platform::Button*>(w)) {
            const int tag = b->tag();
            if (tag) text = QStringLiteral("tag %1").arg(tag);
        }
    }
    text = text.simplified();
    if (text.size() > 24) text = text.left(24) + QStringLiteral("…");
    const QRect r = inWindow(w, window);
    return QStringLiteral("%1 '%2' at %3,%4")
        .arg(QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1), text)
        .arg(r.x())
        .arg(r.y());
}

}  // namespace

QString screenClassName(const platform::ViewController& vc)
{
    const char* raw = typeid(vc).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && readable ? readable : raw);
    std::free(readable);
    return name.section(QLatin1String("::"), -1);
}

namespace {

bool showing(const platform::ViewController& vc, QWidget* window)
{
    if (vc.isVisible()) return true;
    const platform::View* view = vc.viewIfLoaded();
    return vc.parentViewController() && view && window && view->isVisible() && window->isAncestorOf(view);
}

// Every screen in the app's tree of screens: children and presented ones.
void forEachScreen(const std::function<void(const std::shared_ptr<platform::ViewController>&, int depth)>& visit)
{
    auto* app = platform::Application::instance();
    if (!app) return;
    std::vector<std::pair<std::shared_ptr<platform::ViewController>, int>> todo{{app->rootViewController(), 0}};
    while (!todo.empty()) {
        auto [vc, depth] = todo.back();
        todo.pop_back();
        if (!vc) continue;
        visit(vc, depth);
        for (const auto& child : vc->childViewControllers()) todo.push_back({child, depth + 1});
        todo.push_back({vc->presentedViewController(), depth + 1});
    }
}

// What the window shows in a region of it (window coordinates), as the screen shows it.
QImage grabRegion(QWidget* window, QRect region)
{
    processEvents();
    return window->grab(region).toImage().convertToFormat(QImage::Format_RGB32);
}

bool nearAccent(QRgb c)
{
    const QColor a = platform::focusMarkColor();
    return std::abs(qRed(c) - a.red()) + std::abs(qGreen(c) - a.green()) + std::abs(qBlue(c) - a.blue()) < 90;
}

// Whether the region (window coordinates) shows the mark with the keys and not without: the
// accent colour where it was not, over a good part of the region's edge.
bool markShows(const QImage& with, const QImage& without, QRect region, qreal dpr)
{
    const QRect r(QPoint(int(region.x() * dpr), int(region.y() * dpr)), QSize(int(region.width() * dpr), int(region.height() * dpr)));
    const QRect bounds = r & with.rect() & without.rect();
    // Pixels that changed plainly, to the accent colour or to the white that edges it.
    int gained = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const auto* lineWith = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* lineWithout = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            const QRgb a = lineWith[x], b = lineWithout[x];
            const int diff = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            if (diff >= 120 && (nearAccent(a) || (qRed(a) > 240 && qGreen(a) > 240 && qBlue(a) > 240))) ++gained;
        }
    }
    const int perimeter = 2 * (bounds.width() + bounds.height());
    return bounds.width() > 2 && bounds.height() > 2 && gained >= perimeter / 5;
}

struct Snapshot {
    QString top;
    QStringList targets;  // what a click would land on, and where
    QStringList layers;
    std::vector<std::pair<std::weak_ptr<platform::NavigationController>, std::vector<std::shared_ptr<platform::ViewController>>>> stacks;
    std::vector<std::pair<std::weak_ptr<platform::ViewController>, std::weak_ptr<platform::ViewController>>> presented;
    std::vector<std::pair<std::weak_ptr<ui::CustomTabBarController>, int>> tabs;
    std::vector<std::pair<QPointer<platform::ScrollView>, QPointF>> offsets;
};

// The layers that show: alerts, sheets, pickers and panels (each gives the keys back as it closes).
QStringList layersShown(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property("qorvGivesKeysBack").toBool() && w->isVisible())
            out << QString::fromLatin1(w->metaObject()->className());
    out.sort();
    return out;
}

QStringList targetsNow(QWidget* window);

Snapshot snapshot(QWidget* window)
{
    Snapshot s;
    s.targets = targetsNow(window);
    s.top = topScreenClass();
    s.layers = layersShown(window);
    forEachScreen([&](const std::shared_ptr<platform::ViewController>& vc, int) {
        if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(vc))
            s.stacks.push_back({nav, nav->viewControllers()});
        if (auto tabs = std::dynamic_pointer_cast<ui::CustomTabBarController>(vc)) s.tabs.push_back({tabs, tabs->selectedIndex()});
        s.presented.push_back({vc, vc->presentedViewController()});
    });
    for (auto* list : window->findChildren<platform::ScrollView*>())
        if (list->isVisible()) s.offsets.push_back({list, list->contentOffset()});
    return s;
}

// The lists scrolled back to where the snapshot saw them.
void scrollBack(const Snapshot& s)
{
    for (const auto& [list, offset] : s.offsets)
        if (list && list->contentOffset() != offset) list->setContentOffset(offset, false);
    processEvents();
}

// Waits until what a key or a click set going has ended: the app's requests answered and the
// server done with them, the pictures and pages drawn, and what their answers posted handled.
struct Settle {
    devserver::DevServer* server;
    int capMs;
    void operator()(QWidget* window) const
    {
        const auto idle = [&] {
            return networkIdle() && (!server || server->activeRequests() == 0) && picturesIdle() && pagesIdle(window);
        };
        if (!waitForRest(idle, capMs))
            std::fprintf(stderr, "keyboard check: the app was still busy after %d ms (network %d, server %d, pictures %d, pages %d)\n",
                         capMs, int(networkIdle()), int(!server || server->activeRequests() == 0), int(picturesIdle()),
                         int(pagesIdle(window)));
        processEvents();
    }
};

// Puts the screens back as the snapshot had them: layers closed, pushed and presented screens
// gone, the same tab. True when the window is back.
bool restore(QWidget* window, const Snapshot& s, const Settle& settle)
{
    for (int i = 0; i < 3 && !platform::AlertView::visibleAlerts().empty(); ++i) platform::AlertView::dismissAll();
    platform::ActionSheet::dismissAll();
    for (int i = 0; i < 3 && layersShown(window) != s.layers; ++i) {
        key(Qt::Key_Escape);
        settle(window);
    }
    for (const auto& [weakVc, presented] : s.presented)
        if (auto vc = weakVc.lock(); vc && vc->presentedViewController() && vc->presentedViewController() != presented.lock())
            vc->dismissViewController(false);
    for (const auto& [weakNav, stack] : s.stacks)
        if (auto nav = weakNav.lock(); nav && nav->viewControllers() != stack) nav->setViewControllers(stack, false);
    for (const auto& [weakTabs, index] : s.tabs)
        if (auto tabs = weakTabs.lock(); tabs && tabs->selectedIndex() != index) tabs->setSelectedIndex(index);
    settle(window);
    scrollBack(s);
    platform::ProgressHUD::reset();
    for (int i = 0; i < 3 && !platform::AlertView::visibleAlerts().empty(); ++i) platform::AlertView::dismissAll();
    processEvents();
    // Back only when a click would land on the same controls as before.
    return topScreenClass() == s.top && layersShown(window) == s.layers && targetsNow(window) == s.targets;
}

// What a key or a click did, in terms a person notices.
struct Effect {
    QString top;
    QStringList alerts;
    QStringList layers;
    QStringList requests;
    QString firstRequest;  // the one the act itself sent: every other follows an answer
    QStringList opened;
    QString field;
    bool valueChanged = false;
    QString text() const
    {
        QStringList parts;
        parts << QStringLiteral("screen %1").arg(top);
        if (!alerts.isEmpty()) parts << QStringLiteral("alert %1").arg(alerts.join('/'));
        if (!layers.isEmpty()) parts << QStringLiteral("layers %1").arg(layers.join(','));
        if (!requests.isEmpty()) parts << QStringLiteral("sent %1").arg(requests.join(','));
        if (!opened.isEmpty()) parts << QStringLiteral("opened %1").arg(opened.join(','));
        if (!field.isEmpty()) parts << QStringLiteral("keys in '%1'").arg(field);
        if (valueChanged) parts << QStringLiteral("value changed");
        return parts.join(QStringLiteral("; "));
    }
    // The same request sent first is the same act, whatever the server answered the second time
    // (a recommendation or a withdrawal it already took is refused, and what the screen asks after
    // follows that answer); otherwise what shows must be the same.
    bool sameAs(const Effect& o, bool withValue) const
    {
        if (!firstRequest.isEmpty() && firstRequest == o.firstRequest) return true;
        return top == o.top && alerts == o.alerts && layers == o.layers && requests == o.requests &&
               opened == o.opened && field == o.field && (!withValue || valueChanged == o.valueChanged);
    }
};

// The value a person changes on the control, as text.
QString valueOf(const ClickTarget& t)
{
    if (!t.widget) return {};
    if (auto* s = qobject_cast<platform::Switch*>(t.widget)) return s->isOn() ? "on" : "off";
    if (auto* s = qobject_cast<ui::QVSwitch*>(t.widget)) return s->isOn() ? "on" : "off";
    if (auto* s = qobject_cast<platform::SegmentedControl*>(t.widget)) return QString::number(s->selectedSegmentIndex());
    if (auto* p = qobject_cast<platform::PageControl*>(t.widget)) return QString::number(p->currentPage());
    if (auto* b = qobject_cast<platform::Button*>(t.widget)) return b->isSelected() ? "selected" : "plain";
    return {};
}

void setValue(const ClickTarget& t, const QString& v)
{
    if (!t.widget || valueOf(t) == v) return;
    // A value the screen acts on goes back as a person puts it back, by the keys, so that the
    // screen follows it (setting the control alone would leave the screen on the other value).
    QWidget* w = t.widget;
    if (w->isVisible() && w->isEnabled()) {
        w->setFocus(Qt::TabFocusReason);
        if (auto* s = qobject_cast<platform::SegmentedControl*>(w); s && s->hasFocus()) {
            const int to = v.toInt();
            for (int i = 0; i < s->numberOfSegments() && s->focusedSegmentIndex() > to; ++i) key(Qt::Key_Left);
            for (int i = 0; i < s->numberOfSegments() && s->focusedSegmentIndex() < to; ++i) key(Qt::Key_Right);
            key(Qt::Key_Space);
        } else if ((qobject_cast<platform::Switch*>(w) || qobject_cast<ui::QVSwitch*>(w)) && w->hasFocus()) {
            key(Qt::Key_Space);
        } else if (auto* p = qobject_cast<platform::PageControl*>(w); p && p->hasFocus()) {
            const int to = v.toInt();
            for (int i = 0; i < p->numberOfPages() && p->currentPage() > to; ++i) key(Qt::Key_Left);
            for (int i = 0; i < p->numberOfPages() && p->currentPage() < to; ++i) key(Qt::Key_Right);
        }
        if (valueOf(t) == v) return;
    }
    if (auto* s = qobject_cast<platform::Switch*>(w)) s->setOn(v == "on");
    else if (auto* s = qobject_cast<ui::QVSwitch*>(w)) s->setOn(v == "on");
    else if (auto* s = qobject_cast<platform::SegmentedControl*>(w)) s->setSelectedSegmentIndex(v.toInt());
    else if (auto* p = qobject_cast<platform::PageControl*>(w)) p->setCurrentPage(v.toInt());
    else if (auto* b = qobject_cast<platform::Button*>(w)) b->setSelected(v == "selected");
}

platform::TableView* listOf(QWidget* cell)
{
    for (QWidget* p = cell ? cell->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* list = qobject_cast<platform::TableView*>(p)) return list;
    return nullptr;
}

// Gives the control the keys as the keys would: a button by Tab, a segment by Left and Right
// from the selected one, a row as the list's current row.
bool focusByKeys(const ClickTarget& t)
{
    if (!t.widget) return false;
    if (t.kind == ClickTarget::Kind::Row) {
        platform::TableView* list = qobject_cast<platform::TableView*>(t.widget);
        if (!list) return false;
        const platform::IndexPath path{t.section, t.row};
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentRow(path);
        return list->hasFocus() && list->currentRow() == path;
    }
    t.widget->setFocus(Qt::TabFocusReason);
    if (auto* s = qobject_cast<platform::SegmentedControl*>(t.widget)) {
        for (int i = 0; i < s->numberOfSegments() && s->focusedSegmentIndex() > t.segment; ++i) key(Qt::Key_Left);
        for (int i = 0; i < s->numberOfSegments() && s->focusedSegmentIndex() < t.segment; ++i) key(Qt::Key_Right);
        return s->hasFocus() && s->focusedSegmentIndex() == t.segment;
    }
    return t.widget->hasFocus();
}

// A target as the window shows it: what it is and where a click reaches it.
QString placeOf(const ClickTarget& t) { return QStringLiteral("%1@%2,%3").arg(t.what).arg(t.point.x()).arg(t.point.y()); }

QStringList targetsNow(QWidget* window)
{
    QStringList out;
    for (const ClickTarget& t : clickTargets(window)) out << placeOf(t);
    out.sort();
    return out;
}

// ---- The model of reading order and sight, the check's own ----

bool insideRow(const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<const platform::TableViewCell*>(p)) return true;
    return false;
}

// Where a person reads a widget: a list that scrolls up and down is read as a whole where it
// shows, and what it holds in the order of its content, below the fold too. `block` is that
// outermost list (or null), `outer` where the widget or its list lies in the window, `inner` where
// the widget lies in the list's content.
struct Reading {
    const QWidget* block = nullptr;
    QRect outer, inner;
};

Reading readingOf(const QWidget* w, const QWidget* window)
{
    Reading r;
    const platform::ScrollView* list = nullptr;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* s = qobject_cast<const platform::ScrollView*>(p);
            s && s->isScrollEnabled() && s->contentSize().height() > s->height())
            list = s;
    if (!list) {
        r.outer = inWindow(w, window);
        return r;
    }
    r.block = list;
    r.outer = inWindow(list, window) & window->rect();
    // In the content's coordinates: where it lies in the list, and how far the list is scrolled.
    const QPoint inList = w == list ? QPoint(0, 0) : w->mapTo(list, QPoint(0, 0));
    r.inner = QRect(inList + list->contentOffset().toPoint(), w->size());
    // A list itself is read where its first row in view lies.
    if (w == list)
        if (auto* t = qobject_cast<platform::TableView*>(const_cast<platform::ScrollView*>(list)))
            if (const auto rows = t->indexPathsForVisibleRows(); !rows.empty()) r.inner = t->rectForRow(rows.front()).toRect();
    return r;
}

// The part of the widget that shows in the window: what its ancestors and the window leave.
QRect visiblePart(const QWidget* w, const QWidget* window)
{
    QRect r = inWindow(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) r &= inWindow(p, window);
    return r & window->rect();
}

// Whether b, coming right after a, is read before it: wholly above it, or on its line (each one's
// middle within the other's height) and wholly left of it.
bool rectBefore(const QRect& b, const QRect& a)
{
    if (b.bottom() < a.top()) return true;
    const bool sameLine = b.center().y() >= a.top() && b.center().y() <= a.bottom() && a.center().y() >= b.top() &&
                          a.center().y() <= b.bottom();
    return sameLine && b.right() < a.left();
}

bool readBefore(const Reading& b, const Reading& a)
{
    if (b.block && b.block == a.block) return rectBefore(b.inner, a.inner);
    if (a.block && a.block == b.block) return false;
    return rectBefore(b.outer, a.outer);
}

// The layer over the screen that holds the widget (an alert, a sheet, a menu, a panel), if any.
QWidget* layerHolding(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p->property("qorvGivesKeysBack").toBool()) return p;
    return nullptr;
}

bool layerShowsOnTop(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property("qorvGivesKeysBack").toBool() && w->isVisible() && !platform::isCovered(w)) return true;
    return false;
}

// ---- Controls found by what a press does ----

// The last widget a press was handed to on its way up: the one that took it, or the window when
// none did.
class PressTaker : public QObject {
public:
    QPointer<QWidget> last;
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && obj->isWidgetType()) last = static_cast<QWidget*>(obj);
        return false;
    }
};

QImage grabAll(QWidget* window)
{
    processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a person can tell of the window: what it shows, what lies on top, the keys, the requests.
struct Look {
    QImage picture;
    QString top;
    QStringList layers;
    QPointer<QWidget> keys;
    int requests = 0;
    int opened = 0;
};

Look lookAt(QWidget* window, devserver::DevServer* server)
{
    Look l;
    l.picture = grabAll(window);
    l.top = topScreenClass();
    l.layers = layersShown(window);
    l.keys = QApplication::focusWidget();
    l.requests = server ? int(server->requests().size()) : 0;
    if (auto* app = platform::Application::instance()) l.opened = int(app->urlOpener().requests().size());
    return l;
}

bool differs(const Look& a, const Look& b)
{
    return a.top != b.top || a.layers != b.layers || a.keys != b.keys || a.requests != b.requests ||
           a.opened != b.opened || a.picture != b.picture;
}

// Who takes a press at a point of the window (null: nobody but the window). The press is let go
// at once where it was: a click.
QWidget* pressTaker(QWidget* window, QPoint at)
{
    QWidget* hit = window->childAt(at);
    if (!hit) return nullptr;
    PressTaker taker;
    QCoreApplication::instance()->installEventFilter(&taker);
    const QPoint local = hit->mapFrom(window, at);
    QPointer<QWidget> target = hit;
    QTest::mousePress(hit, Qt::LeftButton, Qt::NoModifier, local);
    QCoreApplication::instance()->removeEventFilter(&taker);
    if (target) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
    processEvents();
    // Only a widget of this window (a press that opened another window stops there).
    return taker.last && taker.last != window && window->isAncestorOf(taker.last) ? taker.last.data() : nullptr;
}

bool typesIn(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    return false;
}

bool within(const QWidget* w, const QWidget* around) { return w && around && (w == around || around->isAncestorOf(w)); }

platform::TableViewCell* cellHolding(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* cell = qobject_cast<platform::TableViewCell*>(p)) return cell;
    return nullptr;
}

QString probeKey(const QString& top, QWidget* w, QWidget* window)
{
    // The rows of a list are alike: a widget in one is known by its kind of row and its place in
    // it, not by what it shows, so that it is tried once for all the rows.
    if (platform::TableViewCell* cell = cellHolding(w)) {
        const QPoint at = w->mapTo(cell, QPoint(0, 0));
        return top + QStringLiteral("|row %1|").arg(QString::fromLatin1(cell->metaObject()->className())) +
               QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|') + w->objectName() +
               QStringLiteral("|%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
    }
    return top + QLatin1Char('|') + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|') +
           w->objectName() + QLatin1Char('|') + describe(w, window).section(QLatin1String(" at "), 0, 0) +
           QStringLiteral("|%1x%2").arg(w->width()).arg(w->height());
}

// The widgets of no known kind on top whose click, or else drag, changes what a person can tell:
// each widget that lies on top somewhere on a grid over the window, unless it lies in a known
// control, a field or a web page, and unless the widget that took a press over it was tried
// already. Within a list's rows, each place of each kind of row is tried once, and a press the row
// takes (it opens the row) is the row's, known already. Each is put back after its try; when that fails, the
// rest waits for the stop to run again.
std::vector<ClickTarget> controlsByEffect(QWidget* window, const std::vector<ClickTarget>& known, KeyboardCheck& check,
                                          const Settle& settle)
{
    std::vector<ClickTarget> out;
    const QString top = topScreenClass();
    auto isKnown = [&](QWidget* hit) {
        for (const ClickTarget& t : known)
            if (t.widget && t.kind != ClickTarget::Kind::Row && within(hit, t.widget)) return true;
        // A row's own caption and fill: a press there is the row's, which is known.
        if (platform::TableViewCell* cell = cellHolding(hit); cell && hit == cell->contentView()) return true;
        for (QWidget* p = hit; p; p = p->parentWidget())
            if (typesIn(p) || qobject_cast<platform::WebView*>(p) || p->inherits("QWebEngineView")) return true;
        return false;
    };
    // Each widget on top, with the grid's points that land on it.
    std::vector<std::pair<QPointer<QWidget>, std::vector<QPoint>>> hits;
    QStringList rowPlaces;
    for (int y = 4; y < window->height(); y += 12)
        for (int x = 4; x < window->width(); x += 12) {
            const QPoint at(x, y);
            QWidget* hit = window->childAt(at);
            if (!hit || isKnown(hit)) continue;
            auto it = std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return h.first == hit; });
            if (it != hits.end()) {
                it->second.push_back(at);
                continue;
            }
            // Within the rows, one widget for each place in each kind of row.
            if (insideRow(hit)) {
                const QString place = probeKey(top, hit, window);
                if (std::find(rowPlaces.begin(), rowPlaces.end(), place) != rowPlaces.end()) continue;
                rowPlaces.push_back(place);
            }
            hits.push_back({hit, {at}});
        }
    std::vector<QPointer<QWidget>> tried;  // the widgets that took a press, tried already here
    for (const auto& [hit, points] : hits) {
        if (!hit || !hit->isVisible() || !window->isAncestorOf(hit)) continue;
        const QString hitKey = probeKey(top, hit, window);
        if (check.probed.contains(hitKey) && (check.probed.value(hitKey) == 0 || check.probed.value(hitKey) == 3)) continue;
        // A try that cannot be put back spoils the stop, which runs again without it.
        auto spoiled = [&] {
            check.probed.insert(hitKey, 3);
            check.spoiled = true;
            return out;
        };
        // The press may pass the widget on to one around it (a slider takes it near a handle
        // only): a few of its points are tried, until it takes one itself.
        const size_t n = points.size();
        std::vector<QPoint> tries{points[0]};
        for (const size_t i : {n / 2, n / 4, 3 * n / 4})
            if (i > 0 && i < n && std::find(tries.begin(), tries.end(), points[i]) == tries.end()) tries.push_back(points[i]);
        int foundHere = 0;
        for (const QPoint at : tries) {
            if (!hit || !hit->isVisible() || window->childAt(at) != hit) continue;
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            const Snapshot before = snapshot(window);
            const Look was = lookAt(window, check.server);
            QPointer<QWidget> taker = pressTaker(window, at);
            if (taker && !window->isAncestorOf(taker)) taker = nullptr;  // gone from the window with the click
            const bool again = taker && std::find(tried.begin(), tried.end(), taker) != tried.end();
            if (!taker || again) {
                if (differs(was, lookAt(window, check.server)) && !restore(window, before, settle)) return spoiled();
                if (taker == hit) break;
                continue;
            }
            tried.emplace_back(taker);
            const QString takerKey = probeKey(top, taker, window);
            const bool knownTaker = check.probed.contains(takerKey);
            int found = check.probed.value(takerKey, 0);
            const QString what = describe(taker, window);
            if (!knownTaker) {
                settle(window);
                found = differs(was, lookAt(window, check.server)) ? 1 : 0;
                if (!restore(window, before, settle)) return spoiled();
                if (!found && taker && taker->isVisible()) {
                    // What only a drag changes: a slider's handle, a wheel, a map.
                    for (const QPoint by : {QPoint(60, 0), QPoint(0, 60)}) {
                        const Look still = lookAt(window, check.server);
                        const QPoint local = hit ? hit->mapFrom(window, at) : QPoint();
                        if (!hit || !drag(hit, local, local + by, 6)) break;
                        settle(window);
                        found = differs(still, lookAt(window, check.server)) ? 2 : 0;
                        // Dragged back, as a person puts a handle back where it was.
                        if (found && hit) drag(hit, local + by, local, 6);
                        if (!restore(window, before, settle)) return spoiled();
                        if (found) break;
                    }
                }
                check.probed.insert(takerKey, found);
            } else if (!restore(window, before, settle)) {
                return spoiled();
            }
            foundHere = std::max(foundHere, found);
            const bool itself = taker == hit;
            // A press a list takes is a press on its rows (known already) or a drag of it.
            // A press a row takes (its cell, or the list) is the row's own, known already.
            const bool rowsOwn = taker && (qobject_cast<platform::TableViewCell*>(taker.data()) ||
                                           (cellHolding(taker) && taker == cellHolding(taker)->contentView()));
            if (found && taker && !rowsOwn && !qobject_cast<platform::TableView*>(taker.data()) &&
                !(found == 2 && qobject_cast<platform::ScrollView*>(taker.data()))) {
                // (A list that moves under a drag is moved by the keys through its rows, or by the
                // arrows and the Page keys from the controls in it: not a stop of its own.)
                out.push_back({found == 2 ? ClickTarget::Kind::Dragged : ClickTarget::Kind::Clicked, taker.data(), -1, -1, -1,
                               at, QStringLiteral("%1 '%2'").arg(found == 2 ? QStringLiteral("dragged") : QStringLiteral("clicked"), what), {}});
                // A wheel is turned by the arrows its panel answers, not by Tab.
                if (taker->inherits("platform::PickerView")) out.back().notCompared = QStringLiteral("a wheel: its panel's arrows turn it");
                // A click on a map puts a pin's name away; its pins are the stops of the keys.
                if (taker->inherits("platform::MapView")) out.back().notCompared = QStringLiteral("a map: its pins are the stops of the keys");
            }
            if (itself) break;
        }
        check.probed.insert(hitKey, foundHere ? 1 : 0);
    }
    return out;
}

}  // namespace

QString topScreenClass()
{
    auto* app = platform::Application::instance();
    QWidget* window = app ? app->window() : nullptr;
    QString top;
    int topDepth = -1;
    forEachScreen([&](const std::shared_ptr<platform::ViewController>& vc, int depth) {
        if (showing(*vc, window) && depth > topDepth) {
            top = screenClassName(*vc);
            topDepth = depth;
        }
    });
    return top;
}

QString keyboardScreenKey(QWidget* window)
{
    return topScreenClass() + QLatin1Char('|') + (window ? layersShown(window).join(',') : QString());
}

std::vector<ClickTarget> clickTargets(QWidget* window)
{
    std::vector<ClickTarget> out;
    if (!window) return out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QPoint p;
        if (auto* cell = qobject_cast<platform::TableViewCell*>(w)) {
            if (!pressable(window, cell, &p)) continue;
            platform::TableView* list = listOf(cell);
            const auto path = list ? list->indexPathForCell(cell) : std::nullopt;
            if (!path) continue;
            // Where a press lands on the row itself and not on a control it holds: the caption
            // at the left, else anywhere along its middle. A row that is all controls (a
            // picture that opens the viewer, a scroller of pictures) is its controls.
            const QRect r = inWindow(cell, window) & window->rect();
            std::optional<QPoint> on;
            for (const int x : {r.x() + std::max(8, r.width() / 8), r.center().x(), r.x() + r.width() / 3,
                                r.x() + 2 * r.width() / 3, r.right() - 8}) {
                const QPoint at(x, p.y());
                if (landsOnRow(window->childAt(at), cell)) {
                    on = at;
                    break;
                }
            }
            if (!on) continue;
            // The row is kept by its list and place: cells are reused as the list scrolls.
            out.push_back({ClickTarget::Kind::Row, list, -1, path->section, path->row, *on,
                           QStringLiteral("row %1,%2 (%3)").arg(path->section).arg(path->row).arg(describe(cell, window)), {}});
        } else if (qobject_cast<platform::Button*>(w)) {
            if (pressable(window, w, &p)) out.push_back({ClickTarget::Kind::Button, w, -1, -1, -1, p, describe(w, window), {}});
        } else if (qobject_cast<platform::Switch*>(w) || qobject_cast<ui::QVSwitch*>(w)) {
            if (pressable(window, w, &p)) out.push_back({ClickTarget::Kind::Switch, w, -1, -1, -1, p, describe(w, window), {}});
        } else if (qobject_cast<platform::PageControl*>(w)) {
            if (pressable(window, w, &p)) out.push_back({ClickTarget::Kind::PageDots, w, -1, -1, -1, p, describe(w, window), {}});
        } else if (qobject_cast<platform::WebView*>(w)) {
            // A page is reached as a whole; its links are its own, reached with the mouse.
            if (pressable(window, w, &p))
                out.push_back({ClickTarget::Kind::Clicked, w, -1, -1, -1, p, describe(w, window), QStringLiteral("a web page: its links are its own")});
        } else if (auto* s = qobject_cast<platform::SegmentedControl*>(w)) {
            if (!pressable(window, s, &p) || s->numberOfSegments() <= 0) continue;
            const QRect r = inWindow(s, window);
            for (int i = 0; i < s->numberOfSegments(); ++i) {
                const QPoint at(r.x() + (2 * i + 1) * r.width() / (2 * s->numberOfSegments()), r.center().y());
                QWidget* hit = window->childAt(at);
                if (hit == s || s->isAncestorOf(hit))
                    out.push_back({ClickTarget::Kind::Segment, s, i, -1, -1, at, QStringLiteral("segment '%1'").arg(s->titleForSegment(i)), {}});
            }
        }
    }
    return out;
}

QStringList keyboardMisses(QWidget* window, const QString& screen, KeyboardCheck& check)
{
    QStringList misses;
    if (!window || !window->isVisible()) return misses;
    const Settle settle{check.server, check.settleMs};
    const qreal dpr = window->devicePixelRatioF();
    std::vector<ClickTarget> targets = clickTargets(window);
    const QString top = topScreenClass();
    auto miss = [&](const QString& what, const QString& why) { misses << QStringLiteral("%1: %2: %3").arg(screen, what, why); };
    auto keyOf = [&](const ClickTarget& t) { return top + QLatin1Char('|') + t.what.section(QLatin1String(" at "), 0, 0); };

    // Controls of no known kind, found by what a click or a drag on them does.
    if (check.compareWithClicks) {
        const std::vector<ClickTarget> found = controlsByEffect(window, targets, check, settle);
        targets.insert(targets.end(), found.begin(), found.end());
        if (check.spoiled) {
            // The stop runs again, and this screen with it; those no run gets to keep the reason.
            for (const ClickTarget& t : targets)
                if (!check.reasons.contains(keyOf(t)))
                    check.reasons.insert(keyOf(t), QStringLiteral("the screen could not be put back after a widget was tried by a click"));
            for (const ClickTarget& t : targets)
                if (!check.seen.contains(keyOf(t))) check.seen.insert(keyOf(t), QStringLiteral("%1: %2").arg(screen, t.what));
            return misses;
        }
    }
    if (targets.empty()) return misses;

    // What reached each target, and whether its mark showed.
    std::map<const QWidget*, bool> reachedWidgets;          // control -> mark seen
    std::map<std::pair<const QWidget*, int>, bool> reachedSegments;
    std::map<std::tuple<const QWidget*, int, int>, bool> reachedRows;  // (list, section, row) -> mark seen
    std::vector<QPointer<platform::TableView>> lists;

    // The mark of what has the keys now: a grab with the keys, one without, and the keys given
    // back as they were. The ring lies round the control: the grabs take in the room round it.
    auto markOf = [&](QWidget* focused, QRect control, const QString& what, const std::function<void()>& giveBack) {
        const QRect region = ringRegion(control) & window->rect();
        // A picture arriving or a carousel turning between the grabs is not the ring's doing: the
        // grabs are taken again until the screen with the keys looks the same after as before.
        QImage with, without;
        for (int attempt = 0; attempt < 4; ++attempt) {
            with = grabRegion(window, region);
            focused->clearFocus();
            without = grabRegion(window, region);
            giveBack();
            if (grabRegion(window, region) == with) break;
            settle(window);
        }
        const bool shown = markShows(with, without, QRect(QPoint(0, 0), region.size()), dpr);
        const QRect inGrab((control.topLeft() - region.topLeft()) * dpr, control.size() * dpr);
        const auto overlaid = otherViewsAt(window, focused, region, dpr);
        if (shown)
            for (const QString& fault : ringFaults(with, without, inGrab, dpr, overlaid, viewsBesideAt(window, focused, region, dpr)))
                miss(what, fault);
        return shown;
    };
    auto noteFocus = [&](QWidget* w) {
        if (!w) return;
        if (auto* list = qobject_cast<platform::TableView*>(w)) {
            if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.emplace_back(list);
            return;
        }
        if (auto* s = qobject_cast<platform::SegmentedControl*>(w)) {
            for (int i = 0; i < s->numberOfSegments(); ++i) key(Qt::Key_Left);
            for (int i = 0; i < s->numberOfSegments(); ++i) {
                const int at = s->focusedSegmentIndex();
                if (!reachedSegments.count({s, at})) {
                    reachedSegments[{s, at}] = markOf(s, s->rectForSegment(at).toRect().translated(inWindow(s, window).topLeft()),
                                                      QStringLiteral("segment '%1'").arg(s->titleForSegment(at)), [s, at] {
                        s->setFocus(Qt::OtherFocusReason);
                        for (int k = 0; k < 8 && s->focusedSegmentIndex() < at; ++k) key(Qt::Key_Right);
                    });
                }
                key(Qt::Key_Right);
            }
            for (int i = 0; i < s->numberOfSegments(); ++i) key(Qt::Key_Left);
            return;
        }
        if (reachedWidgets.count(w)) return;
        const bool typing = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        reachedWidgets[w] = typing || markOf(w, inWindow(w, window), describe(w, window), [w] { w->setFocus(Qt::OtherFocusReason); });
    };

    // Tab from nowhere, round the screen on top: in reading order, in view, within the layer on
    // top; then Shift+Tab from nowhere, exactly back.
    const Snapshot start = snapshot(window);
    const bool layered = layerShowsOnTop(window);
    // A layer on top with stops of its own keeps Tab in it.
    bool inLayer = false;
    QStringList outOfLayer;
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QWidget* first = nullptr;
    std::vector<QPointer<QWidget>> forward;  // the stops Tab went through, rows' controls apart
    std::vector<Reading> placed;             // where each is read
    for (int i = 0; i < 200; ++i) {
        key(Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        if (!w || w == first) break;
        if (!first) first = w;
        const QString name = describe(w, window);
        const QRect shown = visiblePart(w, window);
        if (shown.height() < std::min(w->height(), 12) || shown.width() < std::min(w->width(), 12))
            miss(name, QStringLiteral("has the keys out of view"));
        // What lies over its middle (a layer's dimmed area) hides it from a person.
        if (QWidget* over = window->childAt(shown.center()); !shown.isEmpty() && over && !within(over, w) && !within(w, over))
            miss(name, QStringLiteral("has the keys under %1").arg(describe(over, window)));
        if (layerHolding(w)) inLayer = true;
        else outOfLayer.push_back(name);
        if (!insideRow(w)) {
            const Reading at = readingOf(w, window);
            if (!forward.empty() && forward.back() && readBefore(at, placed.back()))
                miss(name, QStringLiteral("Tab comes to it after %1, which is read after it").arg(describe(forward.back(), window)));
            forward.emplace_back(w);
            placed.push_back(at);
        }
        noteFocus(w);
        // A control that fills its row stands for the row as Tab's stop: its list's rows are
        // gone through by Down from it all the same.
        if (insideRow(w))
            if (platform::TableView* list = listOf(cellHolding(w)); list && std::find(lists.begin(), lists.end(), list) == lists.end())
                lists.emplace_back(list);
        if (QApplication::focusWidget() != w) break;  // noting it moved the keys for good
    }
    if (layered && inLayer)
        for (const QString& name : outOfLayer) miss(name, QStringLiteral("Tab left the layer on top for it"));
    const bool layerKeeps = layered && inLayer;
    scrollBack(start);
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    {
        std::vector<QPointer<QWidget>> backward;
        QWidget* last = nullptr;
        for (int i = 0; i < 200; ++i) {
            key(Qt::Key_Tab, Qt::ShiftModifier);
            QWidget* w = QApplication::focusWidget();
            if (!w || w == last) break;
            if (!last) last = w;
            if (!insideRow(w)) backward.emplace_back(w);
        }
        std::vector<QPointer<QWidget>> expected(forward.rbegin(), forward.rend());
        for (size_t i = 0; i < std::max(expected.size(), backward.size()); ++i) {
            QWidget* want = i < expected.size() ? expected[i].data() : nullptr;
            QWidget* got = i < backward.size() ? backward[i].data() : nullptr;
            if (want == got) continue;
            miss(want ? describe(want, window) : QStringLiteral("nothing"),
                 QStringLiteral("Shift+Tab comes to %1 where Tab came from it").arg(got ? describe(got, window) : QStringLiteral("nothing")));
            break;
        }
        scrollBack(start);
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    }

    // Each list's rows by Down, and each row's controls by Right.
    for (const QPointer<platform::TableView>& list : lists) {
        if (!list) continue;
        list->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Home);
        // As far as the last row a click reaches: further on, the list would ask for more pages.
        std::optional<platform::IndexPath> lastTarget;
        for (const ClickTarget& t : targets)
            if (t.kind == ClickTarget::Kind::Row && t.widget == list.data() &&
                (!lastTarget || *lastTarget < platform::IndexPath{t.section, t.row}))
                lastTarget = platform::IndexPath{t.section, t.row};
        std::optional<platform::IndexPath> last;
        for (int i = 0; i < 200; ++i) {
            const auto row = list->currentRow();
            if (!row || row == last || (lastTarget && *lastTarget < *row)) break;
            last = row;
            if (platform::TableViewCell* cell = list->cellForRowAtIndexPath(*row)) {
                const std::tuple<const QWidget*, int, int> at{list.data(), row->section, row->row};
                if (!reachedRows.count(at))
                    reachedRows[at] = markOf(list, inWindow(cell, window),
                                             QStringLiteral("row %1,%2 (%3)").arg(row->section).arg(row->row).arg(describe(cell, window)),
                                             [&list] { list->setFocus(Qt::OtherFocusReason); });
                const std::vector<QWidget*> controls = list->controlsOfRow(*row);
                for (size_t c = 0; c < controls.size(); ++c) {
                    key(Qt::Key_Right);
                    noteFocus(QApplication::focusWidget());
                }
                for (size_t c = 0; c < controls.size(); ++c) key(Qt::Key_Left);
            }
            key(Qt::Key_Down);
            // The last row asks for the next page: as a person, wait for the spinner that holds
            // the keys meanwhile.
            settle(window);
            waitFor([] { return !platform::ProgressHUD::isBlocking(); }, check.settleMs);
        }
    }
    scrollBack(start);
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();

    // The widget the keys reached a target by: the control itself, or, for one found by what a
    // click does, it or a widget in it (a slider's handle).
    auto keyedFor = [&](const ClickTarget& t) -> QWidget* {
        if (!t.widget) return nullptr;
        if (reachedWidgets.count(t.widget)) return t.widget;
        if (t.kind == ClickTarget::Kind::Dragged)
            for (const auto& [w, mark] : reachedWidgets)
                if (w && t.widget->isAncestorOf(w)) return const_cast<QWidget*>(w);
        return nullptr;
    };
    std::vector<bool> reachedTarget(targets.size(), false);
    for (size_t i = 0; i < targets.size(); ++i) {
        const ClickTarget& t = targets[i];
        if (!t.widget) continue;
        std::optional<bool> mark;
        if (t.kind == ClickTarget::Kind::Segment) {
            if (auto it = reachedSegments.find({t.widget, t.segment}); it != reachedSegments.end()) mark = it->second;
        } else if (t.kind == ClickTarget::Kind::Row) {
            if (auto it = reachedRows.find({t.widget.data(), t.section, t.row}); it != reachedRows.end()) mark = it->second;
        } else if (QWidget* keyed = keyedFor(t)) {
            mark = reachedWidgets[keyed];
        }
        reachedTarget[i] = mark.has_value();
        const QString k = keyOf(t);
        if (!check.seen.contains(k)) check.seen.insert(k, QStringLiteral("%1: %2").arg(screen, t.what));
        if (!t.notCompared.isEmpty()) check.reasons.insert(k, t.notCompared);
        if (!mark && (t.widget->inherits("platform::PickerView") || t.widget->inherits("platform::MapView"))) continue;
        // Under a layer that keeps the keys (an open menu), a control waits for it to close.
        if (!mark && layerKeeps && !layerHolding(t.widget)) {
            if (!check.reasons.contains(k)) check.reasons.insert(k, QStringLiteral("under the layer on top, which keeps the keys"));
            continue;
        }
        if (!mark) {
            miss(t.what, QStringLiteral("no key reaches it"));
            check.reasons.insert(k, QStringLiteral("no key reaches it"));
        } else if (!*mark) {
            miss(t.what, QStringLiteral("shows no focus mark with the keys"));
        }
    }
    if (!check.compareWithClicks) return misses;

    // The controls after one whose try the screen could not be put back from wait for the stop's
    // next run; the reason stays with those no run gets to.
    auto noteUnrestored = [&](size_t from, const QString& what) {
        for (size_t j = from; j < targets.size(); ++j)
            if (!check.reasons.contains(keyOf(targets[j])))
                check.reasons.insert(keyOf(targets[j]), QStringLiteral("the screen could not be put back after %1").arg(what));
    };
    // Return on each control against a click on it, from the same window.
    for (size_t i = 0; i < targets.size(); ++i) {
        const ClickTarget& t = targets[i];
        const QString key_ = keyOf(t);
        if (!t.widget && !check.compared.contains(key_) && !check.reasons.contains(key_))
            check.reasons.insert(key_, QStringLiteral("gone from the screen, built anew, while the others were tried"));
        if (!t.widget || check.compared.contains(key_) || !reachedTarget[i] || !t.notCompared.isEmpty()) continue;
        // Each control from the same start, whatever the one before left: the keys nowhere (a
        // value put back by the keys leaves them on its control, whose ring would count as a
        // change the next key made).
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        processEvents();
        const Snapshot before = snapshot(window);
        // A control that no longer shows where the walk found it is compared where it does: the
        // keys moving through the book's rows put its menu away, as a drag does.
        if (!before.targets.contains(placeOf(t)) && t.kind != ClickTarget::Kind::Clicked && t.kind != ClickTarget::Kind::Dragged) {
            check.reasons.insert(key_, QStringLiteral("no longer where the keys found it once they had gone through the screen"));
            continue;
        }
        const bool dragged = t.kind == ClickTarget::Kind::Dragged;
        const QString value = valueOf(t);
        auto effectOf = [&](const std::function<bool()>& act) -> std::optional<Effect> {
            // The log starts afresh for each act (the tour's server is the tour's alone), so that
            // reading it stays cheap however long the tour has run.
            if (check.server) check.server->clearRequests();
            const QStringList opened = [] {
                QStringList u;
                if (auto* app = platform::Application::instance())
                    for (const QUrl& url : app->urlOpener().requests()) u << url.toString();
                return u;
            }();
            const QImage was = grabAll(window);
            if (!act()) return std::nullopt;
            settle(window);
            Effect e;
            e.top = topScreenClass();
            for (const auto& alert : platform::AlertView::visibleAlerts()) e.alerts << alert->title() + QLatin1Char('|') + alert->message();
            e.layers = layersShown(window);
            if (check.server) {
                const auto requests = check.server->requests();
                for (const auto& r : requests) e.requests << QString::fromStdString(r.path);
                if (!e.requests.isEmpty()) e.firstRequest = e.requests.front();
                e.requests.sort();  // answers come in any order, and the requests they lead to
            }
            if (auto* app = platform::Application::instance()) {
                const auto& now = app->urlOpener().requests();
                for (qsizetype i = opened.size(); i < now.size(); ++i) e.opened << now[i].scheme();
            }
            if (auto* f = qobject_cast<platform::TextField*>(QApplication::focusWidget())) e.field = f->placeholderText();
            e.valueChanged = valueOf(t) != value;
            // For a control known only by what it does: whether the window shows anything else,
            // the ring of the keys aside.
            if (t.kind == ClickTarget::Kind::Clicked || dragged) {
                if (QWidget* f = QApplication::focusWidget(); f && !e.top.isEmpty() && e.top == top) f->clearFocus();
                e.valueChanged = grabAll(window) != was;
            }
            return e;
        };
        const QPoint point = t.point;
        QPointer<QWidget> widget = t.widget;
        Qt::Key backKey = Qt::Key_unknown;  // what puts a dragged control back after its key
        std::function<void()> dragBack;     // and after its drag
        const std::optional<Effect> byKey = effectOf([&] {
            if (t.kind == ClickTarget::Kind::Clicked || dragged) {
                QWidget* keyed = keyedFor(t);
                if (!keyed || !keyed->isVisible()) return false;
                keyed->setFocus(Qt::TabFocusReason);
                if (!keyed->hasFocus()) return false;
                if (!dragged) {
                    key(Qt::Key_Return);
                    return true;
                }
                // Its own keys: a step each way, as a drag goes either way.
                const QImage was = grabAll(window);
                key(Qt::Key_Right);
                backKey = Qt::Key_Left;
                if (grabAll(window) == was) key(Qt::Key_Left), backKey = Qt::Key_Right;
                return true;
            }
            if (!focusByKeys(t)) return false;
            key(Qt::Key_Return);
            return true;
        });
        if (!byKey) {
            miss(t.what, QStringLiteral("could not be given the keys again"));
            check.reasons.insert(key_, QStringLiteral("could not be given the keys again"));
            continue;
        }
        if (widget) setValue(t, value);
        if (backKey != Qt::Key_unknown && QApplication::focusWidget()) key(backKey);
        if (!restore(window, before, settle)) {
            // The rest of this screen is compared when its stop runs again.
            check.spoiled = true;
            noteUnrestored(i, t.what);
            break;
        }
        // The screen is back (a click lands on the same controls), though a control built anew
        // with it (a back button) is another widget: the click goes to the same place.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        // What the screen shows at rest (no picture still on its way) is what the click must leave.
        settle(window);
        const QImage beforeClick = restingGrab(window);
        const std::optional<Effect> byClick = effectOf([&] {
            if (!dragged) return clickAt(window, point, Qt::LeftButton), true;
            // Either way, as the keys went, and at points along it: a handle at its end goes only
            // one way, and one handle may be held by the other.
            const QImage was = grabAll(window);
            const QRect along = visiblePart(widget, window);
            for (int i = 0; i <= 8 && !dragBack; ++i) {
                const QPoint from(along.left() + 4 + i * std::max(1, along.width() - 8) / 8, point.y());
                for (const int by : {60, -60}) {
                    QWidget* hit = window->childAt(from);
                    if (!hit || !within(hit, widget)) break;
                    const QPoint local = hit->mapFrom(window, from);
                    if (!drag(hit, local, local + QPoint(by, 0), 6)) return false;
                    settle(window);
                    if (grabAll(window) != was) {
                        dragBack = [hit = QPointer<QWidget>(hit), local, by] {
                            if (hit) drag(hit, local + QPoint(by, 0), local, 6);
                        };
                        break;
                    }
                }
            }
            return true;
        });
        // A value the click changed is put back by the keys, which show their marks again.
        const bool undoneByKeys = widget && valueOf(t) != value;
        if (widget) setValue(t, value);
        if (dragBack) dragBack();
        const bool back = restore(window, before, settle);
        // A drag and its way back need not land on the very value it left (a handle moves by
        // steps); what a press leaves is compared.
        // A second click that cannot be put back leaves the window otherwise for the controls after.
        bool undoneBack = true;
        // A click that changed the server's data (a recommendation the server then refused as
        // made) may rightly leave the screen showing what the server now holds, a row gone from a
        // picker: no trace is looked for there.
        static const std::vector<std::string> kChanging = devserver::DevServer::changingPaths();
        const bool changedServer = byClick && std::any_of(byClick->requests.cbegin(), byClick->requests.cend(), [](const QString& r) {
                                       return std::find(kChanging.cbegin(), kChanging.cend(), r.toStdString()) != kChanging.cend();
                                   });
        if (back && !undoneByKeys && !dragged && !changedServer) {
            settle(window);
            const auto undo = [&] {
                clickAt(window, point, Qt::LeftButton);
                settle(window);
                return undoneBack = restore(window, before, settle);
            };
            for (const QString& fault : traceAfterClick(window, beforeClick, t, undo)) miss(t.what, fault);
        }
        // A control whose value the screen keeps (a segment, a switch) may have what the second
        // value shows loaded already: its requests do not count, its change does. A button's
        // selected look follows the screen's own state, which the first press changed.
        const bool valued = t.kind == ClickTarget::Kind::Segment || t.kind == ClickTarget::Kind::Switch ||
                            t.kind == ClickTarget::Kind::PageDots || dragged;
        Effect k = *byKey;
        std::optional<Effect> c = byClick;
        if (valued && c) k.requests.clear(), c->requests.clear();
        if (c && !k.sameAs(*c, valued || t.kind == ClickTarget::Kind::Clicked))
            miss(t.what, QStringLiteral("Return: %1 — a click: %2").arg(byKey->text(), byClick->text()));
        if (c) check.compared.insert(key_);
        if (!back || !undoneBack) {
            check.spoiled = true;
            noteUnrestored(i, t.what);
            break;
        }
    }
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    return misses;
}

QStringList uncompared(const KeyboardCheck& check)
{
    QStringList out;
    for (auto it = check.seen.cbegin(); it != check.seen.cend(); ++it)
        if (!check.compared.contains(it.key()) && !check.reasons.contains(it.key()))
            out << QStringLiteral("%1: never compared with its click").arg(it.value());
    out.sort();
    return out;
}

}  // namespace qorvtest::rules
