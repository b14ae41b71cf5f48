#pragma once

#include <QImage>
#include <QSizeF>

namespace ui {

struct ImageScale {
    // The image stretched to fill exactly that size (in pixels, one per point).
    static QImage scaleToSize(const QImage& image, const QSizeF& size);
};

}  // namespace ui
