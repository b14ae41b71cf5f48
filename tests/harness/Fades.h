#pragma once

class QWidget;

namespace qorvtest {

// Waits (real time, up to a few seconds) until the clear buttons of the line edits under `root`
// have ended Qt's fade: shown in full beside a text, gone beside an empty field. Qt fades them over
// 160 ms of real time, so a picture taken before would catch them half drawn. False when they
// had not settled by then.
bool waitForFieldFades(QWidget* root);

}  // namespace qorvtest
