/*
 * Gives the property screens their colours through inline functions, each building an
 * opaque-by-name QColor from red, green and blue parts on call, so including the header creates no
 * global colour objects. In the greys, a higher number is lighter.
 */
#pragma once

#include "platform/views/View.h"

#include <QColor>

namespace property {

// The property screens' visual constants, in one place.
namespace style {
inline QColor red() { return platform::rgb(255, 80, 80); }
inline QColor darkText() { return platform::rgb(51, 51, 51); }
inline QColor greyText() { return platform::rgb(153, 153, 153); }
inline QColor lightGreyText() { return platform::rgb(170, 170, 170); }
inline QColor headerGrey() { return platform::rgb(245, 245, 245); }
inline QColor headerText() { return platform::rgb(92, 92, 92); }
inline QColor indexGrey() { return platform::rgb(100, 100, 100); }
inline QColor background() { return platform::rgb(240, 240, 240); }
}  // namespace style

}  // namespace property
