#pragma once

#include "platform/views/View.h"

#include <QColor>

namespace ui {

// The shared screens' visual constants, in one place.
namespace style {
inline QColor accent() { return platform::rgb(239, 101, 26); }          // bar titles, text items
inline QColor accentPressed() { return platform::rgb(211, 98, 41); }
inline QColor textItem() { return platform::rgb(85, 85, 85); }           // dark grey text bar item
inline QColor placeholderText() { return platform::rgb(170, 170, 170); } // light grey
inline QColor separator() { return platform::rgb(220, 220, 220); }
inline QColor lightGrey() { return platform::rgb(170, 170, 170); }       // the phone's light grey
inline QColor darkGrey() { return platform::rgb(85, 85, 85); }           // the phone's dark grey
inline QColor listBackground() { return platform::rgb(240, 240, 240); }
constexpr int kTabBarHeight = 49;
}  // namespace style

}  // namespace ui
