#include "ui/MaskLayerView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

MaskLayerView::MaskLayerView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    setBackgroundColor(Qt::transparent);
}

void MaskLayerView::drawInto(QPainter& painter, const QRectF& area) const
{
    // The window is left out of the dimming rather than cleared afterwards: a widget shares its
    // window's backing store, so clearing would punch through what lies beneath as well.
    QPainterPath dimmed;
    dimmed.addRect(area);
    if (!m_clearRect.isEmpty()) {
        QPainterPath window;
        window.addRect(m_clearRect);
        dimmed = dimmed.subtracted(window);
    }
    painter.fillPath(dimmed, QColor(0, 0, 0, 102));
}

void MaskLayerView::paintEvent(QPaintEvent* event)
{
    platform::View::paintEvent(event);
    QPainter painter(this);
    drawInto(painter, QRectF(event->rect()));
}

QImage MaskLayerView::render() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawInto(painter, QRectF(rect()));
    return image;
}

}  // namespace ui
