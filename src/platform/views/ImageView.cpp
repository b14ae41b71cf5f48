#include "platform/views/ImageView.h"

#include "platform/views/Image.h"
#include "platform/views/View.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}
ImageView::ImageView(const QRectF& frame, QWidget* parent) : ImageView(parent) { setFrame(frame); }

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    m_name.clear();
    update();
    emit imageChanged();
}

void ImageView::setImageNamed(const QString& name)
{
    setImage(Image::named(name, size()));
    m_name = Image::normalise(name);
}

void ImageView::setTag(int t) { setTagOf(this, t); }
int ImageView::tag() const { return tagOf(this); }

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect());
    if (m_radius > 0) {
        QPainterPath path;
        path.addRoundedRect(bounds, m_radius, m_radius);
        p.setClipPath(path);
    }
    if (m_background.alpha() > 0) p.fillRect(bounds, m_background);
    if (m_image.isNull()) return;
    const QSizeF natural = m_image.deviceIndependentSize();
    QRectF target = bounds;
    QRectF source = QRectF(QPointF(0, 0), QSizeF(m_image.size()));
    switch (m_mode) {
    case ContentMode::ScaleToFill: break;
    case ContentMode::AspectFit: {
        QSizeF s = natural;
        s.scale(bounds.size(), Qt::KeepAspectRatio);
        target = QRectF(bounds.center().x() - s.width() / 2, bounds.center().y() - s.height() / 2, s.width(), s.height());
        break;
    }
    case ContentMode::AspectFill: {
        QSizeF s = bounds.size();
        s.scale(QSizeF(m_image.size()), Qt::KeepAspectRatio);
        source = QRectF((m_image.width() - s.width()) / 2, (m_image.height() - s.height()) / 2, s.width(), s.height());
        break;
    }
    case ContentMode::Center:
        target = QRectF(bounds.center().x() - natural.width() / 2, bounds.center().y() - natural.height() / 2,
                        natural.width(), natural.height());
        break;
    }
    p.drawImage(target, m_image, source);
}

}  // namespace platform
