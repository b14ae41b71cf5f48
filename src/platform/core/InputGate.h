#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace platform {

// Keeps the keyboard and the mouse to what a person sees and means, for the app's window:
// - a key meant for a covered widget (a screen under the one on top, the login form under the
//   tab container, anything under an alert, a sheet or a blocking spinner) goes to the window as
//   if nothing had the focus: Tab looks for a field on top, Home and End move the list on top,
//   and Space and Return act on nothing;
// - the second press of a double-click reaches only the widget that took the first press: when
//   the first press changed the screen, whatever came in its place never takes the second.
// The application object installs one on the Qt application for its window.
class InputGate : public QObject {
public:
    explicit InputGate(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holdKey(QObject* receiver, QEvent* event);
    bool holdSecondClick(QObject* receiver, QEvent* event);
    QWidget* widgetAt(QPointF point) const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_firstPress;  // what lay under the last press that began a click
    Qt::MouseButton m_heldRelease = Qt::NoButton;  // the button of a double-click held back
    std::optional<quint64> m_heldReleaseAt;         // the time of its release
};

}  // namespace platform
