#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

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

}  // namespace qorvtest::rules
