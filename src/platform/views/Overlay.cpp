#include "platform/views/Overlay.h"

#include "platform/core/Application.h"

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

void Overlay::setBlocking(bool blocking) { setAttribute(Qt::WA_TransparentForMouseEvents, !blocking); }

void Overlay::paintEvent(QPaintEvent*)
{
    if (m_dim <= 0) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, m_dim));
}

}  // namespace platform
