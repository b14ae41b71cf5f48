/*
 * Filters a widget's mouse events and runs an action when a left press and its release land close
 * together. The recognizer is the view's child, so it is deleted with the view.
 */
#include "platform/views/TapGestureRecognizer.h"

#include <QMouseEvent>

namespace platform {

TapGestureRecognizer::TapGestureRecognizer(QWidget* view, std::function<void(TapGestureRecognizer&)> action)
    : QObject(view), m_view(view), m_action(std::move(action))
{
    view->installEventFilter(this);
}

bool TapGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_enabled) return false;
    // Only the left button is a finger: a right or middle click taps nothing.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (press) {
        m_pressed = true;
        m_press = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The distance is across plus down: 6 and 4 make 10, still a tap, while 6 and 5 do not.
        if ((at - m_press).manhattanLength() > 10) return false;
        // Set before the hook and the action run, so both can read location().
        m_location = at;
        if (shouldBegin && !shouldBegin(*this)) return false;
        // The action may delete the view and this recognizer with it; m_cancels is then gone, and
        // true stops the event from reaching the view.
        QPointer<TapGestureRecognizer> self(this);
        if (m_action) m_action(*this);
        return self ? m_cancels : true;
    }
    return false;
}

}  // namespace platform
