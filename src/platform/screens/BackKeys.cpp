#include "platform/screens/BackKeys.h"

#include "platform/screens/NavigationController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace platform {

BackKeys::BackKeys(QWidget* window) : m_window(window)
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool BackKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Watched where the window system hands keys and clicks to the window, before Qt passes them
    // to a widget: each press is seen here once, whatever widget has the focus or lies under the
    // pointer (a web page would otherwise take the mouse's back button for its own history).
    const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle || watched != handle) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool altLeft = key->key() == Qt::Key_Left && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        return altLeft && !key->isAutoRepeat() && pressBack();
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::BackButton) return false;
        m_backButtonHeld = pressBack();
        return m_backButtonHeld;
    }
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && m_backButtonHeld;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton || !m_backButtonHeld) return false;
        m_backButtonHeld = false;
        return true;
    default:
        return false;
    }
}

bool BackKeys::pressBack()
{
    // An open menu (a field's context menu) takes the keys and the next click, which only closes
    // it: the back button under it is out of reach.
    if (QApplication::activePopupWidget()) return false;
    QAbstractButton* back = NavigationController::backButtonOnTop(m_window);
    if (!back) return false;
    back->click();
    return true;
}

}  // namespace platform
