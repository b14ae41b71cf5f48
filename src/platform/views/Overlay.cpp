#include "platform/views/Overlay.h"

#include "platform/core/Application.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>

namespace platform {

Overlay::Overlay(int dimAlpha, bool blocking)
    : QWidget(Application::instance() ? Application::instance()->window() : nullptr), m_dim(dimAlpha)
{
    setProperty("qorvOverlay", true);
    if (parentWidget()) setGeometry(parentWidget()->rect());
    else resize(Application::screenSize());
    setBlocking(blocking);
}

namespace {
// Ends the composition in the field with the keyboard focus while it still takes the input
// method's events. The input method commits what it composes, as it does when the caret moves
// away, and starts afresh; a composition still drawn then (an input method that commits nothing
// on request, or none at all) goes.
void settleComposition()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (!query.value(Qt::ImEnabled).toBool()) return;
    QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->reset();
    QWidget* widget = QApplication::focusWidget();
    if (auto* field = qobject_cast<TextField*>(widget)) field->endComposition();
    else if (auto* view = qobject_cast<TextView*>(widget)) view->endComposition();
}
}  // namespace

void Overlay::setBlocking(bool blocking)
{
    if (blocking && isVisible() && testAttribute(Qt::WA_TransparentForMouseEvents)) settleComposition();
    setAttribute(Qt::WA_TransparentForMouseEvents, !blocking);
}

void Overlay::setVisible(bool visible)
{
    if (visible && !isVisible() && !testAttribute(Qt::WA_TransparentForMouseEvents)) settleComposition();
    QWidget::setVisible(visible);
}

void Overlay::paintEvent(QPaintEvent*)
{
    if (m_dim <= 0) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, m_dim));
}

}  // namespace platform
