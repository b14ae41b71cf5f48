/*
 * Supplies the calculator's artwork by asking the app package for a named image first and painting
 * a replacement when that lookup comes back null. The painting helpers share one canvas routine,
 * so they work in points while the pixels are twice as dense. The size of the title toggle's
 * halves follows the same rule, which lets drawn halves match a packaged one.
 */
#include "calculator/CalculatorStyle.h"

#include "platform/views/Image.h"

#include <QPainter>
#include <QPainterPath>

namespace calculator {

namespace {

constexpr qreal kScale = 2.0;  // stand-ins are drawn at twice their size in points

// A 76 × 29 point request gives 152 × 58 pixels with a device pixel ratio of 2, so painters keep
// using point coordinates. The fill is needed because a new QImage holds uninitialised pixels.
QImage canvas(QSize points)
{
    QImage image(points * kScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    return image;
}

// One half of the title toggle: rounded on its outer side, outlined, filled when selected.
QImage toggleHalf(bool left, bool filled)
{
    const QSize size = CalculatorStyle::toggleHalfSize();
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-point pen is centred on the path, so the half-point inset keeps the whole outline on
    // the canvas: a width of 76 runs from 0.5 to 75.5.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 4;
    QPainterPath path;
    if (left) {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + radius, r.top());
        // arcTo counts degrees counter-clockwise from three o'clock: 90 to 180 turns the top left
        // corner, 180 to 270 the bottom left. The right half runs clockwise, hence its negative
        // sweeps.
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 90);
        path.lineTo(r.left(), r.bottom() - radius);
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
    }
    p.fillPath(path, filled ? QColor(Qt::red) : QColor(Qt::white));
    p.setPen(QPen(QColor(Qt::red), 1));
    p.drawPath(path);
    return image;
}

QImage bar(QSize size, const QColor& color)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return image;
}

QImage roundedButton(const QColor& color)
{
    const QSize size(280, 42);
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 4, 4);
    p.fillPath(path, color);
    return image;
}

QImage downArrow()
{
    QImage image = canvas(QSize(12, 8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CalculatorStyle::gray(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(1.5, 2), QPointF(6, 6.5), QPointF(10.5, 2)}));
    return image;
}

QImage backChevron()
{
    QImage image = canvas(QSize(20, 30));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CalculatorStyle::barAccent(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(13, 7), QPointF(5, 15), QPointF(13, 23)}));
    return image;
}

}  // namespace

QString CalculatorStyle::nameOf(Art art)
{
    // Several names contain a space before the last letter; it is part of the lookup key and must
    // stay.
    switch (art) {
    case Art::Back: return QStringLiteral("back_n.png");
    case Art::ToggleLeftN: return QStringLiteral("FangDai_titileBtn_L_n");
    case Art::ToggleLeftP: return QStringLiteral("FangDai_titileBtn_L_p");
    case Art::ToggleRightN: return QStringLiteral("FangDai_titileBtn_R_n");
    case Art::ToggleRightP: return QStringLiteral("FangDai_titileBtn_R_p");
    case Art::KindMarkN: return QStringLiteral("FangDai_selectBT1_ n");
    case Art::KindMarkP: return QStringLiteral("FangDai_selectBT1_ p");
    case Art::MethodMarkN: return QStringLiteral("FangDai_selectBT_ n");
    case Art::MethodMarkP: return QStringLiteral("FangDai_selectBT_ p");
    case Art::InputUnderline: return QStringLiteral("FangDai_input");
    case Art::DownArrow: return QStringLiteral("FangDai_down");
    case Art::RedButtonN: return QStringLiteral("btn_red_n");
    case Art::RedButtonP: return QStringLiteral("btn_red_p");
    }
    return QString();
}

QSize CalculatorStyle::toggleHalfSize()
{
    // Asks the package directly rather than through image(): drawing a half calls back here for
    // its size, so going through image() would recurse without end when the package lacks the
    // picture.
    const QImage packaged = platform::Image::named(nameOf(Art::ToggleLeftP));
    if (!packaged.isNull())
        return packaged.deviceIndependentSize().toSize();
    return QSize(76, 29);
}

QImage CalculatorStyle::image(Art art)
{
    const QImage packaged = platform::Image::named(nameOf(art));
    if (!packaged.isNull())
        return packaged;
    switch (art) {
    case Art::Back: return backChevron();
    // Each half's "_n" look is its own outline; its "_p" look is filled (the toggle gives a
    // selected half the other half's "_p" image, so both filled looks match in shape per side).
    case Art::ToggleLeftN: return toggleHalf(true, false);
    // The left name yields the right-hand shape on purpose, because the right button shows this
    // image when selected.
    case Art::ToggleLeftP: return toggleHalf(false, true);
    case Art::ToggleRightN: return toggleHalf(false, false);
    case Art::ToggleRightP: return toggleHalf(true, true);
    case Art::KindMarkN:
    case Art::MethodMarkN: return bar(QSize(80, 2), Qt::transparent);
    case Art::KindMarkP:
    case Art::MethodMarkP: return bar(QSize(80, 2), red());
    case Art::InputUnderline: return bar(QSize(48, 3), QColor(200, 200, 200));
    case Art::DownArrow: return downArrow();
    case Art::RedButtonN: return roundedButton(red());
    case Art::RedButtonP: return roundedButton(redPressed());
    }
    return QImage();
}

}  // namespace calculator
