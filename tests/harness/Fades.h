#pragma once

#include <QPoint>

class QWidget;

namespace platform {
class TextField;
}  // namespace platform

namespace qorvtest {

// Waits (real time, up to a few seconds) until the clear buttons of the line edits under `root`
// have ended Qt's fade: shown in full beside a text, gone beside an empty field. Qt fades them over
// 160 ms of real time, so a picture taken before would catch them half drawn. False when they
// had not settled by then.
bool waitForFieldFades(QWidget* root);

// Whether a person sees a clear button in a field made with one (setClearButtonAlways): once its
// fade has ended, what the field draws differs from what it draws with the button switched off.
bool drawsClearButton(platform::TextField* field);
// Where a field of this one's size and alignment, editable and holding text, shows its clear
// button: the point a person clicks to clear it (in the field's coordinates).
QPoint clearButtonPoint(const platform::TextField* field);

}  // namespace qorvtest
