#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <qrencode.h>

class QPainter;

namespace support {

// Square images of a text's QR symbol (smallest version that fits, level L, 8-bit,
// case-sensitive), with a quiet zone of 3 modules. Only dark modules are painted; the rest is
// transparent.
class QRCodeGenerator {
public:
    enum PointType { SquarePoints = 0, RoundPoints = 1 };
    enum PositionType { AllSame = 0, SquareFinders = 1 };

    // A null image for an empty text, a text that does not fit the largest symbol, or a side
    // whose modules would be smaller than one pixel.
    static QImage qrImageForString(const QString& text, double size);
    // The styled variant: round or square modules, finder patterns optionally kept square, in
    // the colour's red, green and blue at full opacity (black when the colour is invalid). Style
    // values outside the two enums give a transparent image.
    static QImage qrImageForString(const QString& text, double size, int pointType,
                                   int positionType, const QColor& color);

    static void drawQRCode(const QRcode* code, QPainter& painter, double size);
    static void drawQRCode(const QRcode* code, QPainter& painter, double size, int pointType,
                           int positionType, const QColor& color);
};

}  // namespace support
