#pragma once

#include "platform/views/View.h"

namespace ui {

// A dimming layer with one clear window: black at 40 % everywhere except clearRect, which shows
// what lies beneath. Give it a clear background.
class MaskLayerView : public platform::View {
    Q_OBJECT
public:
    explicit MaskLayerView(const QRectF& frame, QWidget* parent = nullptr);

    // In the view's own coordinates. Set it before the view is first shown: setting it does not
    // redraw.
    void setClearRect(const QRectF& rect) { m_clearRect = rect; }
    QRectF clearRect() const { return m_clearRect; }

    // What the view draws over a transparent area of its size.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawInto(QPainter& painter, const QRectF& area) const;
    QRectF m_clearRect;
};

}  // namespace ui
