#include "platform/views/FocusMark.h"

#include "platform/views/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
constexpr qreal kRing = 2;   // the accent line
constexpr qreal kEdge = 1;   // the white on each side of it
}  // namespace

QColor focusMarkColor() { return rgb(239, 101, 26); }

void paintFocusMark(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    const qreal inset = kEdge + kRing / 2;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    if (r.width() <= 0 || r.height() <= 0) return;
    const qreal radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, kRing + 2 * kEdge));
    painter.drawPath(path);
    painter.setPen(QPen(focusMarkColor(), kRing));
    painter.drawPath(path);
    painter.restore();
}

bool showsFocusMark(const QWidget* widget) { return widget && widget->hasFocus(); }

}  // namespace platform
