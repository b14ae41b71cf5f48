#include "support/QRCodeGenerator.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>



#include <cmath>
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

QImage render(const QString& text, double size,
              const std::function<void(const QRcode*, QPainter&)>& draw)
{
    if (!(size >= 1.0) || size > 16384.0)
        return QImage();
    CodePtr code = encode(text);
    if (!code)
        return QImage();
    if (moduleSide(size, code->width) < 1.0f)
        return QImage();
    const int side = int(size);  // whole pixels; the modules are laid out for the exact side
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(code.get(), painter);
    painter.end();
    return image;
}

}  // namespace

QImage QRCodeGenerator::qrImageForString(const QString& text, double size)
{
    return render(text, size, [size](const QRcode* code, QPainter& p) { drawQRCode(code, p, size); });
}

QImage QRCodeGenerator::qrImageForString(const QString& text, double size, int pointType,
                                         int positionType, const QColor& color)
{
    return render(text, size, [=](const QRcode* code, QPainter& p) {
        drawQRCode(code, p, size, pointType, positionType, color);
    });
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
    const int n = code->width;
    const float m = moduleSide(size, n);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const bool knownPoint = pointType == SquarePoints || pointType == RoundPoints;
    const bool knownPosition = positionType == AllSame || positionType == SquareFinders;
    if (knownPoint && knownPosition) {
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (!(code->data[r * n + c] & 1))
                    continue;
                const QRectF module(double(m * float(c + 3)), double(m * float(r + 3)), double(m),
                                    double(m));
                const bool round = pointType == RoundPoints &&
                                   !(positionType == SquareFinders && isFinder(r, c, n));
                if (round)
                    path.addEllipse(module);
                else
                    path.addRect(module);
            }
        }
    }
    QColor fill = color.isValid() ? color.toRgb() : QColor(Qt::black);
    fill.setAlpha(255);  // the colour's own transparency is not used
    painter.fillPath(path, fill);
}

}  // namespace support
