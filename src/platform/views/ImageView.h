#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace platform {

// Shows one image, scaled by its content mode; optional rounded corners. The content modes place
// the picture by its own proportions: a named image is drawn at the shape of its artwork, whatever
// the view's frame, and rendered afresh at the size it is drawn.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    ImageView(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    void setImage(const QImage& image);
    // `source` says where the picture came from (the address it was loaded from).
    void setImage(const QImage& image, const QString& source);
    void setImageNamed(const QString& name);
    // A named image at its artwork's own size in points.
    QImage image() const { return m_image; }
    QString imageName() const { return m_name; }
    // The picture's name or address: the image's name, the source it was given with, or the name
    // of the packaged artwork the image was drawn from.
    QString imageSource() const;
    void setContentMode(ContentMode mode) { m_mode = mode; update(); }
    ContentMode contentMode() const { return m_mode; }
    void setCornerRadius(qreal r) { m_radius = r; update(); }
    qreal cornerRadius() const { return m_radius; }
    void setBackgroundColor(const QColor& c) { m_background = c; update(); }
    QColor backgroundColor() const { return m_background; }
    void setTag(int tag);
    int tag() const;

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_name;
    QString m_source;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    QColor m_background = Qt::transparent;
};

}  // namespace platform
