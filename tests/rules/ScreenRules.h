#pragma once

#include <QHash>
#include <QJsonObject>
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

// The texts a screen draws, by their place in the window ("x,y wxh"): each visible label and
// button title under the screen's view, but for the refresh header's and footer's (a time).
using PlacedTexts = QHash<QString, QString>;
PlacedTexts textsByPlace(const platform::ViewController& screen);
// Whether a text shows a figure: it holds a digit.
bool showsFigure(const QString& text);
// The figures of a server's answers, each by the field that holds it: "PATH|/data/list/3/money".
// Only an answer's "data" holds figures; its "result" and "errcode" are not figures. A text that
// reads as a number ("1234.50") counts as one. A field may hold several values (a list's pages).
using FieldFigures = QHash<QString, QList<double>>;
FieldFigures fieldFigures(const QString& path, const QJsonObject& answer);
// Adds b's values to a's.
void addFigures(FieldFigures& a, const FieldFigures& b);
// A figure already shown that a failed request changed to anything but a text holding "--" (a
// figure not known), one line a place: "at PLACE: was "X", now "Y"".
// A changed figure is true only as a field of the server's answers: the field that held the figure
// before (heldBefore: what the server answered then) now holds the new one (heldNow), numbers
// compared as numbers ("0" is "0.00"). Any other figure, one the server holds in another field
// included (an errcode's or a count's 0 where a balance stood), is a miss. Empty models: no figure
// may change.
QStringList figuresChangedByFailure(const PlacedTexts& before, const PlacedTexts& after,
                                    const FieldFigures& heldBefore = {}, const FieldFigures& heldNow = {});
// A screen whose load failed against the same screen loaded from an answer of zeros and empty
// lists: at each place where the zeroed one shows a figure of noughts ("0", "0.00", "佣金 0元"),
// the failed one must not show the same text, nor the same words with a nought written another
// way ("0" for "0.00"), nor its words without the number ("楼盘 个"). One line a place, with both
// texts.
QStringList figuresAsIfZero(const PlacedTexts& failed, const PlacedTexts& zeroed);
// The network-error placeholder shown over a list that still has rows, one line each.
QStringList placeholderOverRows(const platform::ViewController& screen);

}  // namespace qorvtest::rules
