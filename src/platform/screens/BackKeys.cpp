#include "platform/screens/BackKeys.h"

#include "platform/screens/NavigationController.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"
#include "platform/web/WebView.h"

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
    // pointer (a web page would otherwise take the mouse's back button for its own history as
    // well, and one press would go back twice).
    const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle || watched != handle) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key's repeats do nothing; those of a press taken here go nowhere else either.
        if (key->isAutoRepeat()) return m_heldKey != 0 && key->key() == m_heldKey;
        const bool alt = (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        const bool left = key->key() == Qt::Key_Left, right = key->key() == Qt::Key_Right;
        if (!alt || !(left || right)) return false;
        m_heldKey = press(left) ? key->key() : 0;
        return m_heldKey != 0;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_heldKey == 0 || key->key() != m_heldKey) return false;
        if (!key->isAutoRepeat()) m_heldKey = 0;
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::MouseButton button = mouse->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton) return false;
        m_heldButton = press(button == Qt::BackButton) ? button : Qt::NoButton;
        return m_heldButton != Qt::NoButton;
    }
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        return button != Qt::NoButton && button == m_heldButton;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::NoButton || button != m_heldButton) return false;
        m_heldButton = Qt::NoButton;
        return true;
    }
    default:
        return false;
    }
}

bool BackKeys::press(bool back)
{
    // An open menu (a field's context menu) takes the keys and the next click, which only closes
    // it: nothing under it is within reach.
    if (QApplication::activePopupWidget()) return false;
    return back ? pressBack() : pressForward();
}

bool BackKeys::pressBack()
{
    if (cancelLayerOnBack(m_window)) return true;
    if (WebView* page = webPageOnTop(); page && page->canGoBack()) {
        page->goBack();
        return true;
    }
    QAbstractButton* back = NavigationController::backButtonOnTop(m_window);
    if (!back) return false;
    back->click();
    return true;
}

bool BackKeys::pressForward()
{
    WebView* page = webPageOnTop();
    if (!page || !page->canGoForward()) return false;
    page->goForward();
    return true;
}

WebView* BackKeys::webPageOnTop() const
{
    if (!m_window) return nullptr;
    const QList<WebView*> pages = m_window->findChildren<WebView*>();
    for (WebView* page : pages)
        if (!isCovered(page) && isUserInteractionEnabled(page)) return page;
    return nullptr;
}

}  // namespace platform
