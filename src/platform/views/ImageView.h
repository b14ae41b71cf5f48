#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace platform {

// Shows one image, scaled by its content mode; optional rounded corners.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    ImageView(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    void setImage(const QImage& image);
    void setImageNamed(const QString& name);
    QImage image() const { return m_image; }
    QString imageName() const { return m_name; }
    void setContentMode(ContentMode mode) { m_mode = mode; update(); }
    void setCornerRadius(qreal r) { m_radius = r; update(); }
    void setBackgroundColor(const QColor& c) { m_background = c; update(); }
    void setTag(int tag);
    int tag() const;

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_name;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    QColor m_background = Qt::transparent;
};

}  // namespace platform
