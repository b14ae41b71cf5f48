#pragma once

#include <QStringList>
#include <QWidget>

// Pictures are drawn at their own proportions: a stage bar, an icon, a row's photo or a button's
// image shows the shape of its artwork or of the picture it loaded, however wide its frame.
namespace qorvtest::rules {

// Every picture the window shows as content (an image view's picture by its content mode, a
// button's image, a button's background that is not made to stretch, a map's pin) is drawn at its
// own proportions within a few per cent: packaged artwork's as its file gives them (an SVG's view
// box, a raster's pixels), read apart from the app's loader, a loaded picture's as it came. Each
// picture is also grabbed alone on a plain background: what it draws must lie where its shape puts
// it (by an image view's content mode; in a button fitted into it and centred, or at the side its
// alignment names). One line per picture that is off, naming it by
// its artwork's name or the address it was loaded from.
QStringList picturesOffShape(QWidget* window);

}  // namespace qorvtest::rules
