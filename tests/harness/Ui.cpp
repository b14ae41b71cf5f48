#include "harness/Ui.h"

#include "api/HttpClient.h"
#include "devserver/DevServer.h"
#include "platform/web/WebView.h"
#include "support/LumagrabManager.h"
#include "ui/UrlImageView.h"

#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/core/Clock.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include "platform/lists/ScrollView.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTextCharFormat>
#include <QMimeData>
#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace qorvtest {

void processEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForPostedEvents();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // QCoreApplication::processEvents never waits for an event, whatever its flags say; the
    // dispatcher itself does, so the test sleeps between events instead of spinning and leaves the
    // processor to the server's threads and the other test programs. The ticks wake it now and then
    // for what changes without an event here (a count the server's own thread keeps).
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) break;
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

namespace {
constexpr int kLastPriority = std::numeric_limits<int>::min();
const QEvent::Type kMarkerEvent = QEvent::Type(QEvent::registerEventType());
}  // namespace

class PostedMarker::Receiver final : public QObject {
public:
    bool arrived = false;
    bool event(QEvent* e) override
    {
        if (e->type() != kMarkerEvent) return QObject::event(e);
        arrived = true;
        return true;
    }
};

PostedMarker::PostedMarker() : m_receiver(new Receiver)
{
    QCoreApplication::postEvent(m_receiver, new QEvent(kMarkerEvent), kLastPriority);
}

PostedMarker::~PostedMarker() { delete m_receiver; }

bool PostedMarker::arrived() const { return m_receiver->arrived; }

bool waitForPostedEvents(int timeoutMs)
{
    PostedMarker marker;
    return waitFor([&] { return marker.arrived(); }, timeoutMs);
}

bool waitForRest(const std::function<bool()>& idle, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    auto left = [&] { return int(std::max<qint64>(0, timeoutMs - t.elapsed())); };
    for (;;) {
        if (!waitFor(idle, left())) return false;
        if (!waitForPostedEvents(left())) return false;
        if (idle()) return true;
    }
}

QString busyWith()
{
    QStringList busy;
    const auto say = [&busy](int n, const char* what) {
        if (n > 0) busy << QString::number(n) + QLatin1Char(' ') + QLatin1String(what);
    };
    say(api::HttpClient::exchangesInFlight(), "API exchange(s) out");
    say(support::LumagrabManager::sharedManager().loadsInFlight() + ui::UrlImageView::manager().loadsInFlight(),
        "picture(s) on their way");
    int pages = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const platform::WebView* web : top->findChildren<platform::WebView*>())
            if (web->isLoading() || (web->isVisible() && web->awaitsPage())) ++pages;
    say(pages, "web page(s) awaited");
    // An answer a server holds back on purpose is the test's to let go: while the app waits for it
    // the app is busy (its exchange, picture or page is out); once the app gave up on it, nothing
    // of the app waits.
    say(devserver::DevServer::activeRequestsInProcess() - devserver::DevServer::heldAnswersInProcess(),
        "request(s) a devserver is handling");
    return busy.join(QStringLiteral(", "));
}

::testing::AssertionResult waitUntilIdle(int timeoutMs)
{
    if (waitForRest([] { return busyWith().isEmpty(); }, timeoutMs)) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the app was still busy after " << timeoutMs << " ms: " << busyWith().toStdString();
    if (const int held = devserver::DevServer::heldAnswersInProcess(); held > 0)
        failure << " (" << held << " answer(s) held back by a server's fault)";
    return failure;
}

bool changePageUntilDrawn(platform::WebView* web, const QString& script, const QString& ready, int timeoutMs)
{
    const QPointer<platform::WebView> view = web;
    if (!view) return false;
    // The mark is set by the second animation frame after the change: the first one's frame, which
    // holds the change, has been drawn by then.
    const QString marked = QStringLiteral(
        "(function () { window.__qorvDrawn = false; %1;"
        " requestAnimationFrame(function () { requestAnimationFrame(function () { window.__qorvDrawn = true; }); });"
        " return true; })()").arg(script);
    auto ran = std::make_shared<bool>(false);
    view->evaluateJavaScript(marked, [ran](const QVariant& v) { *ran = v.toBool(); });
    if (!waitFor([&] { return !view || *ran; }, timeoutMs) || !view) return false;
    auto seen = std::make_shared<bool>(false);
    auto asking = std::make_shared<bool>(false);
    const QString question = QStringLiteral("window.__qorvDrawn === true && !!(%1)").arg(ready);
    return waitFor([&] {
        if (!view) return false;
        if (!*asking) {
            *asking = true;
            view->evaluateJavaScript(question, [seen, asking](const QVariant& v) {
                *seen = v.toBool();
                *asking = false;
            });
        }
        return *seen;
    }, timeoutMs) && view;
}

QWidget* window()
{
    auto* app = platform::Application::instance();
    return app ? app->window() : nullptr;
}

static bool reallyVisible(QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    QWidget* top = window();
    return top && (w == top || top->isAncestorOf(w));
}

// Later children are in front: search overlays (the last children of the window) first.
template <class T>
static T* findFrontmost(QWidget* root, const std::function<bool(T*)>& match)
{
    if (!root) root = window();
    if (!root) return nullptr;
    QList<T*> all = root->findChildren<T*>();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (reallyVisible(*it) && match(*it)) return *it;
    }
    return nullptr;
}

platform::Button* findButton(const QString& title, QWidget* root)
{
    return findFrontmost<platform::Button>(root, [&](platform::Button* b) {
        return b->currentTitle() == title || b->title() == title;
    });
}

platform::Button* findButtonWithTag(int tag, QWidget* root)
{
    return findFrontmost<platform::Button>(root, [&](platform::Button* b) { return b->tag() == tag; });
}

platform::Label* findLabel(const QString& text, QWidget* root)
{
    return findFrontmost<platform::Label>(root, [&](platform::Label* l) { return l->text() == text; });
}

platform::TextField* findTextField(const QString& placeholder, QWidget* root)
{
    return findFrontmost<platform::TextField>(root,
                                              [&](platform::TextField* f) { return f->placeholderText() == placeholder; });
}

bool pressable(QWidget* window, QWidget* widget, QPoint* point)
{
    if (!window || !widget || !widget->isVisible() || !widget->isEnabled() || !window->isAncestorOf(widget)) return false;
    const auto inWindow = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    QRect r = inWindow(widget);
    for (QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) r &= inWindow(p);
    r &= window->rect();
    if (r.width() < 2 || r.height() < 2) return false;
    const QPoint c = r.center();
    QWidget* hit = window->childAt(c);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit))) return false;
    if (point) *point = c;
    return true;
}

namespace {

// Where a person's input at a point of a widget lands: the topmost widget at that point of its
// window (the window itself when nothing lies there), and the point in that widget.
struct Landing {
    QPointer<QWidget> target;
    QPoint local;
    bool reachesWidget = false;
};

Landing landingAt(QWidget* widget, QPoint point)
{
    Landing out;
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    QWidget* hit = top->childAt(at);
    if (!hit) hit = top;
    out.target = hit;
    out.local = hit->mapFrom(top, at);
    // The widget itself or a child of it; a widget that lets touches through passes them to what
    // lies under it within the nearest view around it that takes touches.
    QWidget* owner = widget;
    while (owner->testAttribute(Qt::WA_TransparentForMouseEvents) && owner->parentWidget()) owner = owner->parentWidget();
    out.reachesWidget = hit == owner || owner->isAncestorOf(hit);
    return out;
}

bool shown(QWidget* w) { return w && w->isVisible() && w->window()->isVisible(); }

// A tap that something else took is often a test racing an indicator or an animation on a slow
// machine: say what lay on top, so a failure far away on CI shows its cause.
void reportCoveredTap(const QPointer<QWidget>& widget, const Landing& l)
{
    auto describe = [](QWidget* w) {
        QStringList chain;
        for (int i = 0; w && i < 4; w = w->parentWidget(), ++i)
            chain << QString::fromLatin1(w->metaObject()->className()) +
                         (w->objectName().isEmpty() ? QString() : "(" + w->objectName() + ")");
        return chain.join(" < ");
    };
    qWarning().noquote() << "tap: the touch meant for" << (widget ? describe(widget) : QString("a deleted widget"))
                         << "landed on" << (l.target ? describe(l.target) : QString("a deleted widget"))
                         << "; the indicator:" << hudKind() << platform::ProgressHUD::status()
                         << (platform::ProgressHUD::isBlocking() ? "blocking" : "not blocking");
}

}  // namespace

static int s_touchWithoutWaiting = 0;
TouchWithoutWaiting::TouchWithoutWaiting() { ++s_touchWithoutWaiting; }
TouchWithoutWaiting::~TouchWithoutWaiting() { --s_touchWithoutWaiting; }

// Whether a touch at this point of the widget can go: the widget is shown, after waiting, as a person
// does, for a blocking spinner over the point to end. On a slow machine a screen's answer may still
// be on its way when the test's next step comes; answers come in real time under the fake clock too.
static bool readyToTouch(QWidget* widget, QPoint point)
{
    if (!shown(widget)) return false;
    if (s_touchWithoutWaiting > 0) return true;
    const QPointer<QWidget> meant = widget;
    auto covered = [&] {
        if (!meant || !platform::ProgressHUD::isVisible() || !platform::ProgressHUD::isBlocking()) return false;
        const Landing l = landingAt(meant, point);
        for (QWidget* w = l.target; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("progressHUD")) return !l.reachesWidget;
        return false;
    };
    if (covered()) waitFor([&] { return !covered(); });
    return meant && shown(meant);
}

bool tapAt(QWidget* widget, QPoint point, Qt::MouseButton button)
{
    if (!readyToTouch(widget, point)) return false;
    const QPointer<QWidget> meant = widget;
    Landing l = landingAt(widget, point);
    QTest::mousePress(l.target, button, Qt::NoModifier, l.local);
    // The release goes where the press went, as the mouse is grabbed by the pressed widget.
    if (l.target) QTest::mouseRelease(l.target, button, Qt::NoModifier, l.local);
    waitForPostedEvents();
    if (!l.reachesWidget) reportCoveredTap(meant, l);
    return l.reachesWidget;
}

bool tap(QWidget* widget, Qt::MouseButton button)
{
    if (!reallyVisible(widget)) return false;
    return tapAt(widget, widget->rect().center(), button);
}

bool drag(QWidget* widget, QPoint from, QPoint to, int steps, bool fling, Qt::MouseButton button)
{
    if (!readyToTouch(widget, from)) return false;
    QPointer<QWidget> top = widget->window();
    const QPoint start = widget->mapTo(top, from), end = widget->mapTo(top, to);
    Landing l = landingAt(widget, from);
    // Each move is a point of the window, found in the pressed widget where it stands now (the
    // content it belongs to may have moved under the finger).
    auto in = [&](QPoint at) { return l.target->mapFrom(top, at); };
    QTest::mousePress(l.target, button, Qt::NoModifier, l.local, 16);
    for (int i = 1; i <= steps && l.target && top; ++i)
        QTest::mouseMove(l.target, in(start + (end - start) * i / std::max(1, steps)), 16);
    if (l.target && top) QTest::mouseRelease(l.target, button, Qt::NoModifier, in(end), fling ? 10 : 400);
    waitForPostedEvents();
    return l.reachesWidget;
}

// One wheel event at a point of the window, to whatever lies there at that moment.
static void sendWheel(QWidget* top, QPoint at, QPoint angleDelta, QPoint pixelDelta,
                      Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    QWidget* hit = top->childAt(at);
    if (!hit) hit = top;
    const QPointF local = hit->mapFrom(top, at);
    QWheelEvent e(local, hit->mapToGlobal(local), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, phase,
                  false);
    // Spontaneous, as the window system's are (sendEvent would make it not): a turn a view
    // does not take goes on to its parent.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(hit, &e);
}

bool wheel(QWidget* widget, int notches, bool hold)
{
    if (!readyToTouch(widget, widget->rect().center())) return false;
    QPointer<QWidget> top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    const bool reaches = landingAt(widget, widget->rect().center()).reachesWidget;
    // The pointer stays where it is while the content moves under it: each notch goes to whatever
    // lies there at that moment. A mouse's notch carries no pixel delta.
    for (int i = 0; i < std::abs(notches) && top; ++i) sendWheel(top, at, QPoint(0, notches > 0 ? -120 : 120), QPoint());
    waitForPostedEvents();
    if (!hold) endWheelTurn();
    return reaches;
}

bool wheelAt(QWidget* widget, QPoint point, QPoint angleDelta, int events, Qt::ScrollPhase phase)
{
    if (!readyToTouch(widget, point)) return false;
    QPointer<QWidget> top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    const bool reaches = landingAt(widget, point).reachesWidget;
    // A touchpad reports pixels too: about 15 to a notch.
    for (int i = 0; i < events && top; ++i) sendWheel(top, at, angleDelta, angleDelta / 8, phase);
    waitForPostedEvents();
    return reaches;
}

// Presses and releases of one button at a point of the widget, handed to its window as the window
// system hands them, so that Qt itself finds the widget under each, asks for the context menu on
// a right press and makes a second quick press a double click. Between two clicks the app runs for
// `pauseMs`, as it does between a hand's two clicks (a screen the first click opened may load).
static bool clicksAt(QWidget* widget, QPoint point, Qt::MouseButton button, int clicks, int pauseMs = 0)
{
    if (!readyToTouch(widget, point)) return false;
    QWidget* top = widget->window();
    QPointer<QWindow> handle = top->windowHandle();
    if (!handle) return false;
    const bool reaches = landingAt(widget, point).reachesWidget;
    const QPoint at = widget->mapTo(top, point);
    const QPointF global = handle->mapToGlobal(QPointF(at));
    const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    int& time = QTest::lastMouseTimestamp;
    time += apart;  // no double click with an earlier click
    for (int i = 0; i < clicks && handle; ++i) {
        qt_handleMouseEvent(handle, QPointF(at), global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, time);
        time += 40;
        if (handle)
            qt_handleMouseEvent(handle, QPointF(at), global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                                Qt::NoModifier, time);
        waitForPostedEvents();
        if (i + 1 < clicks && pauseMs > 0) {
            // Kept in real time: the pause is the hand's, not the end of some work (the second
            // click does not wait for what the first one started); no event marks it.
            QElapsedTimer between;
            between.start();
            waitFor([&] { return between.elapsed() >= pauseMs; }, pauseMs + 1000);
        }
        time += std::max(pauseMs, 30);
    }
    time += apart;
    return reaches;
}

bool clickAt(QWidget* widget, QPoint point, Qt::MouseButton button) { return clicksAt(widget, point, button, 1); }

bool doubleClick(QWidget* widget, QPoint point)
{
    if (!reallyVisible(widget)) return false;
    if (point == QPoint(-1, -1)) point = widget->rect().center();
    // Two clicks 150 ms apart: 40 ms held, then 110 ms in which the app runs.
    return clicksAt(widget, point, Qt::LeftButton, 2, 110);
}

bool dropText(QWidget* widget, QPoint point, const QString& text)
{
    if (!readyToTouch(widget, point)) return false;
    QPointer<QWidget> top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    Landing l = landingAt(widget, point);
    QWidget* target = l.target;
    while (target && !target->acceptDrops() && !target->isWindow()) target = target->parentWidget();
    if (!target || !target->acceptDrops()) return false;
    const QPoint local = target->mapFrom(top, at);
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(local, actions, &data, Qt::NoButton, Qt::NoModifier);
    qApp->notify(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(local, actions, &data, Qt::NoButton, Qt::NoModifier);
    qApp->notify(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(local, actions, &data, Qt::NoButton, Qt::NoModifier);
    qApp->notify(target, &drop);
    waitForPostedEvents();
    return drop.isAccepted();
}

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

namespace {

// What a menu action's text holds: the title with its access key's mark ("粘贴(&P)", "&Copy")
// and, after a tab, the shortcut shown beside it.
struct MenuText {
    QString title;
    QChar accessKey;
    QString shortcut;
};

MenuText menuText(const QAction* action)
{
    MenuText out;
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    QString title = tab < 0 ? text : text.left(tab);
    if (tab >= 0) out.shortcut = text.mid(tab + 1);
    const qsizetype mark = title.indexOf(u'&');
    if (mark >= 0 && mark + 1 < title.size()) {
        out.accessKey = title[mark + 1];
        // A Chinese title writes its access key in brackets after it: "粘贴(&P)".
        if (mark > 0 && title[mark - 1] == u'(' && mark + 2 < title.size() && title[mark + 2] == u')')
            title.remove(mark - 1, 4);
        else
            title.remove(mark, 1);
    }
    out.title = title;
    return out;
}

// The relative luminance of a colour, as the contrast ratio of two colours is worked out from.
double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QString menuItemTitle(const QAction* action) { return menuText(action).title; }

bool clickMenuItem(const QString& title)
{
    QMenu* menu = openMenu();
    if (!menu) return false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || menuItemTitle(action) != title) continue;
        if (!action->isEnabled()) return false;
        const QPointer<QWidget> under = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
        const QPoint at = menu->actionGeometry(action).center();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        waitForPostedEvents();
        // The menu gone, a desktop's window system gives the keys back to the window under it; the
        // offscreen one leaves no window active when the action showed something meanwhile (the
        // indicator's message), and an input method would then find nothing to type into.
        if (!QGuiApplication::focusWindow() && under && under->isVisible()) {
            under->activateWindow();
            waitFor([] { return QGuiApplication::focusWindow() != nullptr; });
        }
        return true;
    }
    return false;
}

std::vector<MenuItemLook> openMenuLook()
{
    std::vector<MenuItemLook> items;
    QMenu* menu = openMenu();
    if (!menu) return items;
    // Premultiplied, a pixel's colour is what a display without a compositor shows of it.
    const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal scale = drawn.devicePixelRatio();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const MenuText text = menuText(action);
        MenuItemLook look;
        look.title = text.title;
        look.accessKey = text.accessKey;
        look.shortcut = text.shortcut;
        look.enabled = action->isEnabled();
        const QRect area = QRectF(menu->actionGeometry(action).topLeft() * scale,
                                  menu->actionGeometry(action).size() * scale).toRect() & drawn.rect();
        // The background is the colour most of the item's pixels have; the text's is the one
        // that stands out most from it.
        std::map<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) ++counts[drawn.pixel(x, y)];
        if (!counts.empty()) {
            const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                        return a.second < b.second;
                                    })->first;
            look.background = QColor::fromRgba(background);
            look.opaque = qAlpha(background) == 255;
            for (const auto& [colour, count] : counts) look.contrast = std::max(look.contrast, contrastRatio(colour, background));
            // How far the item's ink spreads: past the width of its title and its shortcut
            // together only when the shortcut is drawn beside the title.
            int left = area.right();
            int right = area.left();
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (contrastRatio(drawn.pixel(x, y), background) < 2) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            const QString shownTitle = action->text().section(u'\t', 0, 0).remove(u'&');
            const int covered = int((menu->fontMetrics().horizontalAdvance(shownTitle) +
                                     menu->fontMetrics().horizontalAdvance(text.shortcut)) * scale);
            look.shortcutDrawn = !text.shortcut.isEmpty() && right - left > covered;
        }
        items.push_back(look);
    }
    return items;
}

::testing::AssertionResult openMenuIsReadable()
{
    const std::vector<MenuItemLook> items = openMenuLook();
    if (items.empty()) return ::testing::AssertionFailure() << "no menu with items is open";
    for (const MenuItemLook& item : items) {
        const std::string name = item.title.toStdString();
        if (!item.opaque) return ::testing::AssertionFailure() << name << ": the menu shows through";
        if (qGray(item.background.rgb()) < 200)
            return ::testing::AssertionFailure() << name << ": a dark background " << item.background.name().toStdString();
        if (item.enabled && item.contrast < 4.5)
            return ::testing::AssertionFailure() << name << ": its text stands out " << item.contrast << ":1";
        if (!item.accessKey.isLetter()) return ::testing::AssertionFailure() << name << ": no access key";
        if (!item.shortcutDrawn)
            return ::testing::AssertionFailure() << name << ": no shortcut drawn (\"" << item.shortcut.toStdString() << "\")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult fieldMenuIsReadable(QWidget* field)
{
    if (!clickAt(field, QPoint(field->width() / 2, field->height() / 2), Qt::RightButton))
        return ::testing::AssertionFailure() << "the right click did not reach the field";
    QMenu* menu = openMenu();
    if (!menu) return ::testing::AssertionFailure() << "no menu opened";
    ::testing::AssertionResult readable = openMenuIsReadable();
    menu->close();
    waitForPostedEvents();
    return readable;
}

void endWheelTurn()
{
    const double pause = platform::ScrollView::kWheelPause + 0.05;
    if (platform::Clock::isFake()) {
        advance(pause);
        return;
    }
    // On the real clock the turn ends when the hand's pause has passed: every list has let go.
    auto turning = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (const platform::ScrollView* view : top->findChildren<platform::ScrollView*>())
                if (view->isWheeling()) return true;
        return false;
    };
    waitFor([&] { return !turning(); }, int(pause * 1000) + 5000);
    waitForPostedEvents();
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* top = window();
    if (!top) top = QApplication::activeWindow();
    if (!top || !top->windowHandle()) return;
    QTest::keyClick(top->windowHandle(), key, modifiers);
    waitForPostedEvents();
}

void typeKeys(const QString& text)
{
    QWidget* top = window();
    if (!top) top = QApplication::activeWindow();
    if (!top || !top->windowHandle()) return;
    QWindow* handle = top->windowHandle();
    for (const QChar c : text) {
        if (c.unicode() < 128) QTest::keyClick(handle, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    waitForPostedEvents();
}

bool inputMethod(QInputMethodEvent& event)
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (!query.value(Qt::ImEnabled).toBool()) return false;
    QCoreApplication::sendEvent(focus, &event);
    waitForPostedEvents();
    return true;
}

namespace {
// As a pinyin input method marks its composition: underlined, its caret at its end.
QList<QInputMethodEvent::Attribute> compositionMarks(const QString& preedit)
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    return {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
            {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}};
}
}  // namespace

bool compose(const QString& preedit)
{
    QInputMethodEvent event(preedit, compositionMarks(preedit));
    return inputMethod(event);
}

bool commitComposition(const QString& text, const QString& next)
{
    QInputMethodEvent event(next, next.isEmpty() ? QList<QInputMethodEvent::Attribute>() : compositionMarks(next));
    event.setCommitString(text);
    return inputMethod(event);
}

bool visitAnotherWindow(const std::function<void()>& meanwhile)
{
    QPointer<QWidget> app = window();
    if (!app) return false;
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        return waitFor([w] { return QApplication::activeWindow() == w; });
    };
    if (!activate(app)) return false;
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(200, 150);
    other.show();
    if (!activate(&other)) return false;
    if (meanwhile) meanwhile();
    return app && activate(app);
}

QString focusedField()
{
    auto* field = qobject_cast<platform::TextField*>(QApplication::focusWidget());
    return field ? field->placeholderText() : QStringLiteral("nothing");
}

bool tapButton(const QString& title, QWidget* root) { return tap(findButton(title, root)); }
bool tapButtonWithTag(int tag, QWidget* root) { return tap(findButtonWithTag(tag, root)); }

void typeInto(platform::TextField* field, const QString& text)
{
    if (!field) return;
    // A person taps the field first, so waits as a tap does for a blocking spinner over it to end:
    // keys typed under one never reach the field.
    readyToTouch(field, field->rect().center());
    field->setFocus();
    field->becomeFirstResponder();
    QTest::keyClicks(field, text);
}

bool alertShown() { return platform::AlertView::topAlert() != nullptr; }
QString alertTitle()
{
    auto a = platform::AlertView::topAlert();
    return a ? a->title() : QString();
}
QString alertMessage()
{
    auto a = platform::AlertView::topAlert();
    return a ? a->message() : QString();
}

bool tapAlertButton(const QString& title)
{
    auto a = platform::AlertView::topAlert();
    if (!a) return false;
    const int index = int(a->buttonTitles().indexOf(title));
    if (index < 0) return false;
    return tapAlertButtonAtIndex(index);
}

bool tapAlertButtonAtIndex(int index)
{
    auto a = platform::AlertView::topAlert();
    if (!a || !a->widget()) return false;
    auto* b = findButtonWithTag(index, a->widget());
    if (!b) return false;
    return tap(b);
}

bool hudVisible() { return platform::ProgressHUD::isVisible(); }
QString hudStatus() { return platform::ProgressHUD::status(); }
QString hudKind()
{
    switch (platform::ProgressHUD::kind()) {
    case platform::ProgressHUD::Kind::Hidden: return "hidden";
    case platform::ProgressHUD::Kind::Spinner: return "spinner";
    case platform::ProgressHUD::Kind::Success: return "success";
    case platform::ProgressHUD::Kind::Error: return "error";
    case platform::ProgressHUD::Kind::Text: return "text";
    }
    return {};
}

void advance(double seconds)
{
    if (auto* fake = dynamic_cast<platform::FakeClock*>(&platform::Clock::current())) fake->advanceSeconds(seconds);
    waitForPostedEvents();
}

bool savePng(const QString& path)
{
    QWidget* w = window();
    if (!w) return false;
    waitForPostedEvents();
    return w->grab().save(path, "PNG");
}

QStringList visibleTexts(QWidget* root)
{
    if (!root) root = window();
    QStringList out;
    if (!root) return out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!reallyVisible(w)) continue;
        if (auto* l = qobject_cast<platform::Label*>(w)) out << l->text();
        else if (auto* b = qobject_cast<platform::Button*>(w)) out << b->currentTitle();
        else if (auto* f = qobject_cast<platform::TextField*>(w)) out << f->text();
    }
    return out;
}

}  // namespace qorvtest
