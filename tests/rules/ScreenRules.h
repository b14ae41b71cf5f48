#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {
class ViewController;
}

// Rules every screen keeps, checked on whatever the app's window shows now. The screenshot tour's
// checks (tests/tour) run them on every screen a tour stop shows, and the random walk (tests/walk)
// after each of its steps, so they hold on screens neither lists. Each returns one line per miss,
// naming the screen and the control or picture, and nothing when the window keeps the rule.
namespace qorvtest::rules {

// Whether a text is the printed form of a list, an object or a missing value, which a screen must
// never show nor send.
bool looksPrinted(const QString& text);

// One cause, one alert: the alerts up now that say what an earlier one up says (the same title and
// message), one line each, naming the words and how many boxes say them.
QStringList alertsSaidTwice();

// What a screen holds that a failed request must leave as it was, one line a thing: the text of
// each field, the state of each switch and segment, the buttons selected (check marks), each
// list's rows with the texts and marks of those on screen, and the texts shown outside rows (a
// total).
QStringList heldState(const platform::ViewController& screen);
// How two heldState()s differ, "was ..." and "now ...", shortened; empty when they hold the same
// (a row shown only once, scrolled into view or out of it, is no difference, nor a text shown
// outside the rows that was not there before).
QString heldStateChanges(const QStringList& before, const QStringList& after);

}  // namespace qorvtest::rules
