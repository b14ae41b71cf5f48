#pragma once

namespace platform {

// A property that a control sets (true) when it spends the scrolling keys and Left/Right itself
// (a slider's handle, a web page, a side index): they are not passed on to the list it lies in.
inline constexpr char kKeepsItsKeys[] = "qorvKeepsItsKeys";
// A property for a control of a row that turns with Left and Right itself (a picture strip); the
// keys it does not spend go on to its list.
inline constexpr char kTurnsSideways[] = "qorvTurnsSideways";
// A property for a control of a row that Tab reaches as a stop of its own, as it reaches a field
// in a row (a switch of a form built as a list), rather than through its row.
inline constexpr char kStopOfItsOwn[] = "qorvStopOfItsOwn";

}  // namespace platform
