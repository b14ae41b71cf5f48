#pragma once

#include "platform/views/View.h"

#include <QColor>

namespace earnings {

// The earnings screens' colours and sizes, in one place.
namespace style {
inline QColor page() { return platform::rgb(235, 234, 236); }       // the wallet tables' background
inline QColor rowTitle() { return platform::rgb(50, 50, 50); }
inline QColor caption() { return platform::rgb(100, 100, 100); }
inline QColor amount() { return platform::rgb(255, 80, 80); }
inline QColor secondary() { return platform::rgb(150, 150, 150); }
inline QColor viewingBadge() { return QColor(0, 0, 255); }           // the system blue
inline QColor dealBadge() { return platform::rgb(239, 101, 26); }
inline QColor transferred() { return platform::rgb(255, 147, 0); }
inline QColor transferring() { return platform::rgb(41, 179, 73); }
inline QColor transferFailed() { return platform::rgb(20, 155, 240); }
inline QColor notTransferred() { return platform::rgb(0, 255, 0); }
}  // namespace style

}  // namespace earnings
