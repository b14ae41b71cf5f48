#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

// Texts end inside their screen. Read off what the window draws: each text (a label's, a
// button's title) drawn alone on nothing, where its letters lie, and the whole window, what they
// lie on; and the frames of the views that hold it, not how the app lays texts out. Each returns
// one line per miss, naming the text and where it stands, and nothing when the window keeps the
// rule.
namespace qorvtest::rules {

// The window as it shows, to read what the texts lie on (grabbed once per screen).
QImage textGrab(QWidget* window);

// A text cut: letters that a view holding the text cuts off (its own frame above or below them,
// a parent's frame, the window's edge) where no scrolling brings them into view; and letters that
// vanish into what they are drawn on, where nothing of another colour than the text's shows
// round them (a white caption run off its picture onto a white page). A text a view drawn over it
// hides is not judged there.
QStringList textsCut(QWidget* window, const QImage& grab);

// A wrap that leaves one or two characters alone on a text's last line ("米" under "A户型 1室1厅
// 1卫,67平"): a line the text's own line breaks begin is no wrap's.
QStringList shortLinesLeftByAWrap(QWidget* window);

// A text nearer the window's left or right edge than the margin every screen keeps, but for one
// that runs on past the edge in a view that scrolls sideways (a strip of titles or pictures) and
// for the layouts that are bound to stand there (listed in the rule, each with its reason).
QStringList textsAtTheWindowsEdge(QWidget* window);

// The misses of the three rules above, the window's texts read once.
QStringList textsNotEndingInsideTheirScreen(QWidget* window);

// The margin, in points, between the window's edges and any text: the least the screens' own
// layouts keep (a calculator row's title, led by two blanks at the form's edge, stands 7 in; a
// bar's text item 8).
inline constexpr int kTextMargin = 6;

}  // namespace qorvtest::rules
