#include "platform/core/InputGate.h"

#include "platform/views/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace platform {

InputGate::InputGate(QWidget* window) : m_window(window)
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        return holdKey(watched, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return holdSecondClick(watched, event);
    default:
        return false;
    }
}

bool InputGate::holdKey(QObject* receiver, QEvent* event)
{
    // The receiver is matched by address and nothing is called on it unless it is the focused
    // widget: keys also reach objects of the web engine's scene that are being torn down.
    QWidget* focus = QApplication::focusWidget();
    if (!m_window || !focus || receiver != focus || focus == m_window || focus->window() != m_window) return false;
    if (!isCovered(focus)) return false;
    if (event->type() == QEvent::InputMethod) return true;  // typing into a field nobody sees
    const auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(m_window, &copy);
    return true;
}

bool InputGate::holdSecondClick(QObject* receiver, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Watched where the window system hands the click to the window, before Qt picks the widget
    // under it: a press, the press that makes a double-click (which Qt does not pass on), the
    // double-click event that stands for that press, and the releases.
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle || receiver != handle) {
        // The release of a held double-click, on its way to the widget the window picked (that
        // widget took no press; some act on a release alone). Matched by its time, as the
        // receiver may be anything.
        if (event->type() != QEvent::MouseButtonRelease || !m_heldReleaseAt || mouse->button() != m_heldRelease ||
            mouse->timestamp() != *m_heldReleaseAt)
            return false;
        m_heldReleaseAt.reset();
        m_heldRelease = Qt::NoButton;
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_heldRelease = Qt::NoButton;
        m_heldReleaseAt.reset();
        if (!mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) m_firstPress = widgetAt(mouse->position());
        return false;
    case QEvent::MouseButtonDblClick:
        if (m_firstPress && widgetAt(mouse->position()) == m_firstPress) return false;
        m_heldRelease = mouse->button();
        return true;
    default:
        // The window goes on to end the click as usual; only the widget does not hear of it.
        if (m_heldRelease != Qt::NoButton && mouse->button() == m_heldRelease) m_heldReleaseAt = mouse->timestamp();
        return false;
    }
}

QWidget* InputGate::widgetAt(QPointF point) const
{
    // As Qt's window picks the receiver of a press.
    QWidget* hit = m_window->childAt(point.toPoint());
    return hit ? hit : m_window.data();
}

}  // namespace platform
