#pragma once

#include <QPalette>

#include <initializer_list>

namespace platform {

// The colours Qt draws the app's widgets in from a palette: text, placeholders, carets,
// selections, the backgrounds of text views and lists. The app paints its screens light itself,
// so these are Qt's own light colours in every role and colour group, whatever the desktop's
// theme: a dark desktop palette would put light text on the white fields. Qt's own dialogs and
// menus, windows of their own, keep the desktop's look.
//
// Set on the app's window, it reaches every widget in it, except those with a style sheet (Qt
// gives those the desktop's palette, not their parent's): they set it on themselves.
QPalette ownPalette();

// One colour role of a palette: its colour when active or inactive, and when disabled.
struct PaletteRole {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};
// A palette with each of these roles set in every colour group, so none of them is taken from
// the desktop.
QPalette paletteOf(std::initializer_list<PaletteRole> roles);

}  // namespace platform
