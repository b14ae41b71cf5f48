#include "support/QRCodeGenerator.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace support {

namespace {

struct CodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using CodePtr = std::unique_ptr<QRcode, CodeDeleter>;

CodePtr encode(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    const QByteArray bytes = text.toUtf8();  // the encoder stops at a NUL, as a C string does
    return CodePtr(QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}

// The module side: the side over the symbol's width plus a 3-module quiet zone each side, kept
// in single precision as the drawing uses it.
float moduleSide(double size, int width)
{
    return float(size / double(width + 6));
}

bool isFinder(int row, int col, int width)
{
    const bool top = row < 7;
    const bool left = col < 7;
    const bool right = col >= width - 7;
    const bool bottom = row >= width - 7;
    return (top && left) || (top && right) || (bottom && left);
}

// The fill: the colour's red, green and blue at full opacity, black when the colour is invalid.
QColor fillColour(const QColor& color)
{
    QColor fill = color.isValid() ? color.toRgb() : QColor(Qt::black);
    fill.setAlpha(255);  // the colour's own transparency is not used
    return fill;
}

// The outline of the dark modules in the rows that reach into [top, bottom]. A run of square
// modules in a row is one rectangle wherever each module's right edge is exactly the next one's
// left edge: the edges between them cancel, so the filled outline covers the same pixels.
QPainterPath modulesPath(const QRcode* code, float m, int pointType, int positionType, double top,
                         double bottom)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const bool knownPoint = pointType == QRCodeGenerator::SquarePoints || pointType == QRCodeGenerator::RoundPoints;
    const bool knownPosition = positionType == QRCodeGenerator::AllSame || positionType == QRCodeGenerator::SquareFinders;
    if (!knownPoint || !knownPosition)
        return path;
    const int n = code->width;
    auto dark = [code, n](int r, int c) { return (code->data[r * n + c] & 1) != 0; };
    auto round = [=](int r, int c) {
        return pointType == QRCodeGenerator::RoundPoints &&
               !(positionType == QRCodeGenerator::SquareFinders && isFinder(r, c, n));
    };
    for (int r = 0; r < n; ++r) {
        const double y = double(m * float(r + 3));
        const double yEnd = y + double(m);
        if (y > bottom || yEnd < top)
            continue;
        for (int c = 0; c < n;) {
            if (!dark(r, c)) {
                ++c;
                continue;
            }
            const double x = double(m * float(c + 3));
            if (round(r, c)) {
                path.addEllipse(QRectF(x, y, double(m), double(m)));
                ++c;
                continue;
            }
            double xEnd = x + double(m);
            for (++c; c < n && dark(r, c) && !round(r, c) && double(m * float(c + 3)) == xEnd; ++c)
                xEnd = double(m * float(c + 3)) + double(m);
            // The corners in the order a rectangle adds them.
            path.moveTo(x, y);
            path.lineTo(xEnd, y);
            path.lineTo(xEnd, yEnd);
            path.lineTo(x, yEnd);
            path.lineTo(x, y);
        }
    }
    return path;
}

QImage render(const QString& text, double size, int pointType, int positionType, const QColor& color)
{
    if (!(size >= 1.0) || size > 16384.0)
        return QImage();
    CodePtr code = encode(text);
    if (!code)
        return QImage();
    const float m = moduleSide(size, code->width);
    if (m < 1.0f)
        return QImage();
    const int side = int(size);  // whole pixels; the modules are laid out for the exact side
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Filled in bands of whole pixel rows, each clipped to itself. The rasterizer slows down more
    // than in step with a long outline, and a pixel's coverage comes only from the outline within
    // its own row, so the bands give the image one fill of the whole outline gives.
    constexpr int kBand = 32;
    const QColor fill = fillColour(color);
    for (int top = 0; top < side; top += kBand) {
        const int bottom = std::min(side, top + kBand);
        const QPainterPath path = modulesPath(code.get(), m, pointType, positionType, top, bottom);
        if (path.isEmpty())
            continue;
        painter.setClipRect(QRect(0, top, side, bottom - top));
        painter.fillPath(path, fill);
    }
    painter.end();
    return image;
}

}  // namespace

QImage QRCodeGenerator::qrImageForString(const QString& text, double size)
{
    return render(text, size, SquarePoints, AllSame, QColor(Qt::black));
}

QImage QRCodeGenerator::qrImageForString(const QString& text, double size, int pointType,
                                         int positionType, const QColor& color)
{
    return render(text, size, pointType, positionType, color);
}

void QRCodeGenerator::drawQRCode(const QRcode* code, QPainter& painter, double size)
{
    drawQRCode(code, painter, size, SquarePoints, AllSame, QColor(Qt::black));
}

void QRCodeGenerator::drawQRCode(const QRcode* code, QPainter& painter, double size, int pointType,
                                 int positionType, const QColor& color)
{
    if (!code)
        return;
    const double all = std::numeric_limits<double>::infinity();
    painter.fillPath(modulesPath(code, moduleSide(size, code->width), pointType, positionType, -all, all),
                     fillColour(color));
}

}  // namespace support
