#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Named images of the app package. "back_n", "back_n.png", "back_n@2x.png" and "back_n@3x" all
// name the same image; SVG artwork is rendered at the size asked for.
class Image {
public:
    // The image at its natural size in points (SVGs at their declared size), or a null image.
    static QImage named(const QString& name);
    // Rendered for a target size in points at the screen's pixel ratio, stretched to it when the
    // artwork has another shape (what a background made to stretch wants).
    static QImage named(const QString& name, QSize points);
    // The name of the packaged image an image was drawn from, or empty (a loaded or drawn image).
    static QString nameOf(const QImage& image);
    // The words drawn in a packaged picture (the texts of an SVG's artwork, such as a tab's
    // 楼盘 under its icon), as one line; empty when it draws none.
    static QString wordsOf(const QImage& image);
    static QString normalise(const QString& name);
    static bool exists(const QString& name);
};

}  // namespace platform
