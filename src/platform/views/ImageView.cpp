#include "platform/views/ImageView.h"

#include "platform/views/Image.h"
#include "platform/views/View.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}
ImageView::ImageView(const QRectF& frame, QWidget* parent) : ImageView(parent) { setFrame(frame); }

void ImageView::setImage(const QImage& image) { setImage(image, QString()); }

void ImageView::setImage(const QImage& image, const QString& source)
{
    m_image = image;
    m_name.clear();
    m_source = source;
    update();
    emit imageChanged();
}

void ImageView::setImageNamed(const QString& name)
{
    // At the artwork's own size: the frame may not be final yet, and the picture keeps its shape
    // in whatever frame it gets.
    setImage(Image::named(name));
    m_name = Image::normalise(name);
}

QString ImageView::imageSource() const
{
    if (!m_name.isEmpty()) return m_name;
    if (!m_source.isEmpty()) return m_source;
    return Image::nameOf(m_image);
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
    QSizeF drawn = natural;
    switch (m_mode) {
    case ContentMode::ScaleToFill: drawn = bounds.size(); break;
    case ContentMode::AspectFit: drawn.scale(bounds.size(), Qt::KeepAspectRatio); break;
    case ContentMode::AspectFill: drawn.scale(bounds.size(), Qt::KeepAspectRatioByExpanding); break;
    case ContentMode::Center: break;
    }
    // Centred; what spills past the bounds (a filled picture's overflow) is clipped with the widget.
    const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    // Named artwork is drawn sharp at the size it takes on screen (within reason: a filled hairline
    // would ask for a huge one).
    QImage picture = m_image;
    const QSize pixels = drawn.toSize();
    if (!m_name.isEmpty() && !pixels.isEmpty() && pixels.width() <= 4 * std::max(width(), 64) &&
        pixels.height() <= 4 * std::max(height(), 64))
        picture = Image::named(m_name, pixels);
    p.drawImage(target, picture);
}

}  // namespace platform
