#pragma once

#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "ui/UiStyle.h"

#include <QRectF>

namespace ui {

// The geometry both placeholders share.
namespace placeholder {
// Image centred at (W/2, H/2 − 50) with the size (W/3, H/7), the screen's W × H.
inline QRectF imageFrame()
{
    const qreal W = platform::Application::screenWidth();
    const qreal H = platform::Application::screenHeight();
    const QSizeF size(W / 3, H / 7);
    return QRectF(QPointF(W / 2 - size.width() / 2, H / 2 - 50 - size.height() / 2), size);
}
// Text centred at (W/2, bottom of the image + 20), W × 30.
inline QRectF labelFrame(const QRectF& image)
{
    const qreal W = platform::Application::screenWidth();
    const qreal cy = image.bottom() + 20;
    return QRectF(0, cy - 15, W, 30);
}
inline void styleMessage(platform::Label* label)
{
    label->setFontSize(15);
    label->setTextColor(style::placeholderText());
    label->setTextAlignment(Qt::AlignCenter);
}
}  // namespace placeholder

}  // namespace ui
