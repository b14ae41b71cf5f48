#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace supporttest {

// A square image of one colour, the picture the image tests download, cache and draw.
inline QImage solid(QRgb colour, int side = 8)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The image as the PNG file a server would send.
inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace supporttest
