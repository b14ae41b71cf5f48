/*
 * Gives the client screens their shared colours and measurements, as inline functions and
 * constants that can be included anywhere.
 */
#pragma once

#include "platform/views/View.h"

#include <QColor>

// The client screens' colours and sizes, in one place.
namespace clients::style {
inline QColor background() { return platform::rgb(235, 234, 236); }   // lists, month headers
inline QColor footerBackground() { return platform::rgb(240, 240, 240); }
inline QColor nameText() { return platform::rgb(50, 50, 50); }
inline QColor secondaryText() { return platform::rgb(120, 120, 120); }
inline QColor red() { return platform::rgb(255, 80, 80); }
inline QColor accentRed() { return platform::rgb(237, 36, 44); }
inline QColor disabledGrey() { return platform::rgb(219, 219, 219); }
inline QColor expiredGrey() { return platform::rgb(171, 171, 171); }
inline QColor systemRed() { return platform::rgb(255, 59, 48); }
inline QColor systemLightGrey() { return platform::rgb(170, 170, 170); }
// ClientRowLines ends its last line at 80, which leaves 9 points below it.
constexpr qreal kRowHeight = 89;
// Used for both the section's headerHeight and the header view, so the two agree.
constexpr qreal kMonthHeaderHeight = 40;
// Still above zero, yet too small to be seen.
constexpr qreal kNoHeader = 0.000001;
}  // namespace clients::style
