#include "ui/MaskLayerView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace ui {

MaskLayerView::MaskLayerView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    setBackgroundColor(Qt::transparent);
}

void MaskLayerView::drawInto(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, QColor(0, 0, 0, 102));
    if (m_clearRect.isEmpty()) return;
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(m_clearRect.intersected(QRectF(rect())), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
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
