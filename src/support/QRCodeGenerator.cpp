#include "support/QRCodeGenerator.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <cstring>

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

// A coordinate in 64ths of a pixel, rounded as the painter's outline fill rounds it.
int sixtyFourths(double v)
{
    return int(std::floor(v * 64.0 + 0.5));
}

// Adds, for each pixel column, how many 64ths of it the span [from, to) (in 64ths) covers.
void addSpan(std::vector<int>& columns, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, int(columns.size()) * 64);
    while (from < to) {
        const int px = from >> 6;
        const int end = std::min(to, (px + 1) * 64);
        columns[size_t(px)] += end - from;
        from = end;
    }
}

// Square modules straight into the image's scan lines. Every pixel gets exactly the coverage an
// antialiased fill of the modules' outline gives it (corners rounded to 64ths of a pixel, the
// covered area in 256ths, rounded up, overlapping runs counted twice as a winding fill counts
// them), in the same premultiplied colour; only without the rasterizer's cost, which was most of
// the time a QR image took.
QImage renderSquares(const QRcode* code, float m, int side, const QColor& fill)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int n = code->width;
    auto dark = [code, n](int r, int c) { return (code->data[r * n + c] & 1) != 0; };

    // Per module row: its top and bottom, and how much of each pixel column its dark runs cover.
    // A run ends where a module's right edge is not exactly the next one's left edge, as the
    // outline does; the rows' own edges are computed the same way.
    struct Row {
        int top = 0, bottom = 0;
        std::vector<int> columns;
    };
    std::vector<Row> rows(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        Row& row = rows[size_t(r)];
        const double y = double(m * float(r + 3));
        row.top = sixtyFourths(y);
        row.bottom = sixtyFourths(y + double(m));
        row.columns.assign(size_t(side), 0);
        for (int c = 0; c < n;) {
            if (!dark(r, c)) {
                ++c;
                continue;
            }
            const double x = double(m * float(c + 3));
            double xEnd = x + double(m);
            for (++c; c < n && dark(r, c) && double(m * float(c + 3)) == xEnd; ++c)
                xEnd = double(m * float(c + 3)) + double(m);
            addSpan(row.columns, sixtyFourths(x), sixtyFourths(xEnd));
        }
    }

    // The colour at each coverage, premultiplied and rounded as the painter blends it.
    const QRgb rgb = fill.rgba();
    std::array<QRgb, 256> shade{};
    for (unsigned a = 0; a < 256; ++a) {
        auto channel = [a](unsigned v) {
            const unsigned t = v * a;
            return (t + (t >> 8) + 0x80u) >> 8;
        };
        shade[a] = qRgba(int(channel(unsigned(qRed(rgb)))), int(channel(unsigned(qGreen(rgb)))),
                         int(channel(unsigned(qBlue(rgb)))), int(channel(255u)));
    }
    shade[255] = rgb;
    auto coverage = [](int area) {  // area in 4096ths of a pixel
        const int c = (area + 15) / 16;
        return c >= 256 ? 255 : c;
    };

    std::vector<int> area(static_cast<size_t>(side));
    int first = 0;          // the first module row that may still reach the current pixel row
    int copyOf = -1;        // the module row the previous scan line was wholly inside, if any
    for (int py = 0; py < side; ++py) {
        const int top = py * 64, bottom = top + 64;
        while (first < n && rows[size_t(first)].bottom <= top)
            ++first;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        int last = first;  // one past the last module row reaching into this pixel row
        while (last < n && rows[size_t(last)].top < bottom)
            ++last;
        if (last == first) {
            copyOf = -1;
            continue;
        }
        // Wholly inside one module row: the same pixels as the scan line above when that one was too.
        const bool wholly = last == first + 1 && rows[size_t(first)].top <= top && rows[size_t(first)].bottom >= bottom;
        if (wholly && copyOf == first) {
            std::memcpy(line, image.constScanLine(py - 1), size_t(side) * sizeof(QRgb));
            continue;
        }
        copyOf = wholly ? first : -1;
        std::fill(area.begin(), area.end(), 0);
        for (int r = first; r < last; ++r) {
            const Row& row = rows[size_t(r)];
            const int h = std::min(bottom, row.bottom) - std::max(top, row.top);
            if (h <= 0)
                continue;
            for (int px = 0; px < side; ++px)
                area[size_t(px)] += h * row.columns[size_t(px)];
        }
        for (int px = 0; px < side; ++px)
            if (area[size_t(px)] > 0)
                line[px] = shade[size_t(coverage(area[size_t(px)]))];
    }
    return image;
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
    if (pointType == QRCodeGenerator::SquarePoints &&
        (positionType == QRCodeGenerator::AllSame || positionType == QRCodeGenerator::SquareFinders))
        return renderSquares(code.get(), m, side, fillColour(color));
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
