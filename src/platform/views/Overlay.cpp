#include "platform/views/Overlay.h"

#include "platform/core/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPointer>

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
// Ends the composition of the object with the keyboard focus while it still takes the input
// method's events. The input method commits what it composes, as it does when the caret moves
// away; one that commits nothing on request (or none at all) leaves its composition drawn, and
// an empty event takes that away.
void settleComposition()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (!query.value(Qt::ImEnabled).toBool()) return;
    QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->reset();
    if (QPointer<QObject> still = QGuiApplication::focusObject()) {
        QInputMethodEvent none;
        QCoreApplication::sendEvent(still, &none);
    }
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
