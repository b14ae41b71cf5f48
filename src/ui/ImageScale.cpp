/*
 * Resamples an image to a size rounded to whole pixels; a null image or an empty size gives a null
 * image.
 */
#include "ui/ImageScale.h"

namespace ui {

QImage ImageScale::scaleToSize(const QImage& image, const QSizeF& size)
{
    const QSize pixels = size.toSize();
    if (image.isNull() || pixels.isEmpty())
        return QImage();
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace ui
