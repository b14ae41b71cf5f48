#pragma once

#include <QWidget>

namespace platform {

// The order Tab and Shift+Tab take through the screen on top, and where the keys go when a screen
// comes on top.
//
// Tab stops at every control a click reaches on top (nothing covers it: not a screen under
// another, not anything under an alert, a sheet or a blocking spinner): fields that take typing,
// buttons, segments, switches, page dots, and each list as one stop. They come in reading order:
// line by line from the top, left to right within a line (a list where its first row shows). The
// controls inside a list's rows are reached through the row the list is on: Tab from the list goes
// through the current row's controls before it leaves the list. What a list holds outside its
// rows (its section headers and footers, its own header and footer) is read in its place in the
// list, also below the fold, and scrolled into view as the keys come to it.
//
// Tab (next) or Shift+Tab from the widget with the keys, or from the start when they are nowhere
// or on a covered widget; the stops go round.
void moveKeys(QWidget* window, bool next);

// A field one can type into (not read-only).
bool takesTyping(const QWidget* widget);

// When the keys are nowhere (no widget, a hidden one, or one under the screen on top), they go to
// the screen on top: its first field that the keys may start editing in, else its list, so that
// typing at once lands and Down then Return opens the first row. Keys somewhere on top stay.
void settleKeysOnTop();
// The same once the present event has been handled (a screen change has finished).
void settleKeysOnTopSoon();

}  // namespace platform
