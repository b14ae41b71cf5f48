#pragma once

#include "harness/QtPrinters.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include <vector>

class QAction;
class QInputMethodEvent;
class QMenu;

namespace platform {
class Button;
class TextField;
class Label;
class WebView;
}  // namespace platform

namespace qorvtest {

// Delivers every event posted so far, and every one posted meanwhile (the handlers queued for
// later, the layouts and paints they ask for, deferred deletes). Waits for nothing else: no answer
// of the server, no page, no picture, no timer. What a check needs beyond that it waits for by
// name (waitFor its state), and "nothing more happened" after waitUntilIdle().
void processEvents();
// Runs the event loop until `done` is true or `timeoutMs` of real time passed (network answers).
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000);
// An event posted, as it is made, behind every event in the queue (the lowest priority there is):
// once it has arrived, every event posted before it, and every one posted meanwhile at any other
// priority, has been delivered. A marker that goes away unarrived takes its event with it.
class PostedMarker {
public:
    PostedMarker();
    ~PostedMarker();
    PostedMarker(const PostedMarker&) = delete;
    PostedMarker& operator=(const PostedMarker&) = delete;
    bool arrived() const;

private:
    class Receiver;
    Receiver* m_receiver;
};
// Runs the event loop until every event posted so far, and every one posted meanwhile, has been
// delivered (a marker posted behind all of them has arrived): the answers' handlers queued for
// later, the layouts and paints they asked for. False when that took over `timeoutMs`.
bool waitForPostedEvents(int timeoutMs = 30000);
// Runs the event loop until `idle` holds, and still holds once the events posted by then have
// been delivered: the work started, and the work its ends started in turn, is over (e.g. idle =
// no request in flight and no picture on its way). False when that took over `timeoutMs`.
bool waitForRest(const std::function<bool()>& idle, int timeoutMs = 30000);

// What the app and the servers of this process still have under way, by their own account: the
// API exchanges out (sent and their outcome not yet delivered), the pictures on their way, the web
// pages awaited (a visible view until it has loaded and drawn its page, a hidden one until it has
// loaded), the requests the in-process servers are handling (but an answer a server holds back on
// purpose: the test lets it go; the app's side of it is out as long as the app waits for it).
// Empty when all of it is at rest. Timers are not work under way: a countdown or a message that
// goes after a while comes when its time has come, and the fake clock's only when a test moves it.
QString busyWith();
// Runs the event loop until nothing is under way (busyWith() is empty) and every event posted by
// then has been delivered: from here on nothing more happens unless the test acts, a timer comes
// due or a server lets an answer go that it holds back. A check that something did NOT happen (no
// request, no alert, no screen, no change) comes after it; so does a check of what an act's whole
// chain of answers leaves. Fails, naming what was still under way, when that took over
// `timeoutMs`: while the app waits for an answer a server holds back, it never comes to rest.
::testing::AssertionResult waitUntilIdle(int timeoutMs = 30000);

// Runs `script` in the page the view shows, then waits until the page has drawn a frame with what
// the script changed (two of its animation frames have begun since) and `ready`, an expression of
// the page, is true: what a finger touches next is on the page, not only in its document. A page
// just loaded takes no input until it has drawn; wait for the view's hasPaintedPage() before.
// False when that did not come within `timeoutMs`.
bool changePageUntilDrawn(platform::WebView* web, const QString& script, const QString& ready,
                          int timeoutMs = 30000);

// What `p` points at, for a check that reads through it: a null pointer (a row or a cell the list
// does not have, an alert that is not up) ends the case with an exception that GoogleTest reports
// as its failure, naming `what`, where reading through it would crash the test program.
template <class T>
T& present(T* p, const std::string& what)
{
    if (!p) throw std::runtime_error("there is no " + what);
    return *p;
}
template <class T>
T& present(const std::shared_ptr<T>& p, const std::string& what)
{
    return present(p.get(), what);
}
template <class T>
T present(std::optional<T> p, const std::string& what)
{
    if (!p) throw std::runtime_error("there is no " + what);
    return *std::move(p);
}

// The visible widgets of the app's window (overlays included), searched front to back.
QWidget* window();
platform::Button* findButton(const QString& title, QWidget* root = nullptr);
platform::Button* findButtonWithTag(int tag, QWidget* root = nullptr);
platform::Label* findLabel(const QString& text, QWidget* root = nullptr);
platform::TextField* findTextField(const QString& placeholder, QWidget* root = nullptr);
// Whether a finger can press the widget in `window`: it shows and is enabled, a part of it that its
// ancestors do not clip away lies in the window, and the centre of that part lands on it or a child
// of it. That centre (in the window's coordinates) goes to `point`.
bool pressable(QWidget* window, QWidget* widget, QPoint* point = nullptr);
// A finger's tap: a press and release at the widget's centre in its window, delivered to whatever
// lies on top there (an alert, an indicator that blocks touches, an overlay), as a person's tap
// would be. True when the tap reached the widget (it, a child of it, or the view behind it that it
// lets touches through to); false when the widget was not found or hidden, or when something else
// lay on top and took the tap instead. Like a person, it first waits (up to 10 s) for a blocking
// spinner over that point to end. With another button: a right or middle click there.
bool tap(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
// The same at a point of the widget (its own coordinates).
bool tapAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
// A double-click at the widget's centre (or a point of it), handed to the window as the window
// system hands it: two clicks 150 ms apart at one point, each landing on whatever lies there at
// its moment (the first click may have changed the screen, and the app runs between them), the
// second as Qt's double-click event.
// True when the first click reached the widget.
bool doubleClick(QWidget* widget, QPoint point = QPoint(-1, -1));
// While one lives, taps, drags and wheel turns go at once even under a blocking spinner: for a test
// that shows the spinner takes them.
class TouchWithoutWaiting {
public:
    TouchWithoutWaiting();
    ~TouchWithoutWaiting();
    TouchWithoutWaiting(const TouchWithoutWaiting&) = delete;
    TouchWithoutWaiting& operator=(const TouchWithoutWaiting&) = delete;
};
// A finger's drag from one point of the widget to another (its own coordinates): pressed on
// whatever lies on top at `from`, moved in `steps` moves 16 ms apart and lifted after a pause, so
// the content stops, or at once when `fling`. True when the press reached the widget. With another
// button: a right or middle drag.
bool drag(QWidget* widget, QPoint from, QPoint to, int steps = 8, bool fling = false,
          Qt::MouseButton button = Qt::LeftButton);
// Turns the mouse wheel over the widget's centre in its window; the turn goes to whatever lies on
// top there and on to the views around it that take it. `notches` > 0 turn the wheel toward the
// person, which moves a list on toward its end; < 0 back toward its top. The turn then ends as a
// hand stops turning (the fake clock, or real time without one, passes the wheel's pause), unless
// `hold`. True when the turn reached the widget.
bool wheel(QWidget* widget, int notches, bool hold = false);
// Lets a held wheel turn end (the wheel's pause passes).
void endWheelTurn();
// Wheel events of any size and direction over a point of the widget (its own coordinates), as a
// touchpad sends them: `events` events of `angleDelta` each (eighths of a degree; a mouse notch is
// 120, y > 0 turns away from the person, x > 0 to the left), with the matching pixel delta. They go
// to whatever lies on top there and on to the views around it that take them. True when the
// first reached the widget. The turn is held: endWheelTurn lets it end. A touchpad that reports
// its gestures marks each event with its phase: the fingers put down (Qt::ScrollBegin, no
// movement), moving (Qt::ScrollUpdate), lifted (Qt::ScrollEnd), and the momentum the desktop adds
// after a quick swipe (Qt::ScrollMomentum); without one (Qt::NoScrollPhase) the pause ends a turn.
bool wheelAt(QWidget* widget, QPoint point, QPoint angleDelta, int events = 1,
             Qt::ScrollPhase phase = Qt::NoScrollPhase);
// A press and release of any mouse button at a point of the widget, handed to the window as the
// window system hands it: it lands on whatever lies on top there, and the right button's press
// asks for the context menu there. True when the click reached the widget.
bool clickAt(QWidget* widget, QPoint point, Qt::MouseButton button);
// Text dragged in from another program and let go at a point of the widget: the drag enters,
// moves and drops on whatever lies on top there (or the nearest view around it that takes drops).
// True when the drop was taken.
bool dropText(QWidget* widget, QPoint point, const QString& text);
// The popup menu open now (a context menu), and a click on its item by its title as the menu
// shows it (menuItemTitle); false when there is no such item or it is greyed.
QMenu* openMenu();
bool clickMenuItem(const QString& title);
// An action's title as a person reads it in the menu, without its access key's mark and the
// shortcut shown after it ("粘贴(&P)\tCtrl+V" reads "粘贴").
QString menuItemTitle(const QAction* action);
// An item of the open menu as it is drawn: its title, its access key (the underlined letter,
// null without one), the shortcut its text names and whether the item's ink reaches past what
// the title alone covers to show it, whether it can be chosen, and how its text stands out from
// the menu's background there: the contrast ratio of the two colours (1 to 21), the background
// as a display without a compositor shows it (what is transparent is black), and whether the menu
// paints it opaque.
struct MenuItemLook {
    QString title;
    QChar accessKey;
    QString shortcut;
    bool shortcutDrawn = false;
    bool enabled = false;
    double contrast = 1;
    QColor background;
    bool opaque = false;
};
std::vector<MenuItemLook> openMenuLook();
// Whether the open menu can be read and used from the keyboard: drawn opaque in light colours,
// each enabled item's text at a contrast of at least 4.5:1 against it, each item with an access
// key and its shortcut drawn beside its title. Says which item fails and how.
::testing::AssertionResult openMenuIsReadable();
// Opens a field's edit menu as a person does, with the mouse's right button over its middle, says
// whether it is readable as openMenuIsReadable() judges, and closes it again.
::testing::AssertionResult fieldMenuIsReadable(QWidget* field);
// Presses and releases a key as the keyboard does: handed to the app's window, which gives it to
// its focused widget (or takes it itself when nothing has the focus).
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types as the keyboard does, one key a character, to whatever has the focus in the app's window.
// A character no key of this layout has comes as a key carrying it, as an input method's typing
// does (a full-width digit, 。).
void typeKeys(const QString& text);
// An input method's event (its composition, its commit, or both), sent as the desktop's input
// method sends it: to the object that has the keyboard focus, when that takes composed text. False
// when nothing there takes it.
bool inputMethod(QInputMethodEvent& event);
// The composition in progress as a pinyin input method shows it ("zhong"): underlined, its caret
// at its end.
bool compose(const QString& preedit);
// The input method's choice committed ("中"), with the next composition in the same event when
// `next` is given.
bool commitComposition(const QString& text, const QString& next = QString());
// Another program's window takes the keys (the desktop activates it, as a click on it does), then
// the app's window again. `meanwhile` runs while the other window has them. False when either
// activation never came.
bool visitAnotherWindow(const std::function<void()>& meanwhile = {});
// The placeholder of the text field that has the keyboard focus; "nothing" when no field has it.
QString focusedField();
bool tapButton(const QString& title, QWidget* root = nullptr);
bool tapButtonWithTag(int tag, QWidget* root = nullptr);
// Focuses the field and types as the keyboard would, once no blocking spinner lies over it (as a tap
// waits).
void typeInto(platform::TextField* field, const QString& text);

// The alert on top: its title, message, and a tap on a button by title or index.
bool alertShown();
QString alertTitle();
QString alertMessage();
bool tapAlertButton(const QString& title);
bool tapAlertButtonAtIndex(int index);

// The progress indicator.
bool hudVisible();
QString hudStatus();
QString hudKind();  // "hidden", "spinner", "success", "error", "text"

// Moves the fake clock on (fires timers).
void advance(double seconds);

// Saves the window as a PNG. Returns false on failure.
bool savePng(const QString& path);

// Every visible text in the window (labels, buttons, fields), for "shows no <null>" checks.
QStringList visibleTexts(QWidget* root = nullptr);

}  // namespace qorvtest
