#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// What a screen reader hears of the platform's controls, as the phone gives it by default. Each
// control reports through QAccessible a role, a name and its state, worked out whenever they are
// asked for from what the screen draws, so they stay true as texts change:
// - a button: its title; where it shows only a picture, the words drawn in the picture or the
//   label shown with it (under it, over it, just right of it); a tick in a row, the row's texts.
//   A button with a selected look of its own (not merely its pressed look) is checkable (a tick:
//   a check box), or a tab chosen while selected (Button::setActsAsTab); one over a row's tick
//   picture says its state (Button::setTicks);
// - a field: the caption on its line to its left, else its placeholder (which is also its
//   description); its text as its value, hidden for a password;
// - a row: the texts it shows (a named picture's name and the words a picture draws among them,
//   a caption ending in a colon run on into the value beside it), once: its parts are only its
//   own controls. Checked or not where it shows a tick (a picture button the row flips, or a
//   picture marked with markTick); selected, and focused while it is its list's current row;
// - a view: its parts in reading order (top to bottom, left to right), leaving out what is not
//   seen (hidden, scrolled out of its list, lying under another screen, sheet or layer), what says
//   nothing (an empty label, an unnamed picture, a mark drawn as a button that takes no press):
//   decoration is not heard; and a text a control says (its caption, a badge on its edge, a value
//   under it or riding on a slider's handle): every text is heard once;
// - a picture: the name the screen gives it, else the words it draws;
// - a switch: the caption on its line, checked while on; one that draws its words (男, 女) has
//   the word shown as its value;
// - segments: each segment a tab with its title, the selected one chosen;
// - page dots: the page shown, of how many;
// - a range slider: each handle a slider with its value;
// - a wheel: the row in its band is its value, and that row, among those in sight, is selected;
//   a wheel of several columns (a date) says each column so, and all of them as its value.
// Only what lies on top acts: a control under another screen or layer does nothing a screen
// reader asks of it.
// A name a screen gives by hand (setAccessibleName) comes first: it is for a control nothing
// drawn names (an arrow that goes back, a picture of a bell).
class ControlAccessibility {
public:
    // Installs the interfaces; once, however often asked (each control's constructor asks).
    static void install();

    // Where to look for words drawn with a control, among the views around it.
    enum Place { Left = 1, Above = 2, Below = 4, Right = 8, Over = 16 };
    // The nearest visible label shown with the control at one of the places, its caption's colon
    // left off; empty when none.
    static QString labelNear(const QWidget* control, int places);
    // The texts a view shows as its own, in reading order: its visible labels and the names of
    // the pictures the screen named, leaving out those on a control it holds (a button's own
    // label).
    static QStringList textsShownIn(const QWidget* view);
    // The texts a view shows, as one line in reading order: a caption ending in a colon runs on
    // into the value after it on its line (均价：10462元/平), other texts are joined by a pause.
    static QString readingOf(const QWidget* view);
    // The name a screen reader says for a control of the platform.
    static QString nameOf(const QWidget* control);
    // Whether a screen reader's action on the control acts: it is shown, enabled and takes
    // touches, and no screen, sheet or layer lies over it.
    static bool acts(const QWidget* control);

    // A picture drawn only in the chosen one of a set of option rows (the tick beside 现在接送):
    // the row that shows it is heard checked, the other rows of its section unchecked.
    static void markTick(QWidget* picture);

    // Tell a screen reader, while one listens, what changed: a control flipped (checked or
    // chosen), its value moved (a page, a handle, a segment), or the keys went to another of its
    // parts (a list's current row).
    // They are sent whether or not a screen reader listens now, as Qt's own widgets send theirs.
    static void tellChecked(QObject* control);
    static void tellValue(QObject* control);
    static void tellFocus(QObject* part);
    // A button's selected look changed: a tick or a star checked, a tab chosen; for a tick the
    // row flips, the row is what changed.
    static void tellSelected(QWidget* button);
    // A wheel's column came to another row in its band.
    static void tellWheelTurned(QWidget* wheel, int component);
    // A segment chosen, or the keys' ring moved onto another segment.
    static void tellSegmentChosen(QWidget* segments, int index);
    static void tellSegmentRinged(QWidget* segments, int index);
};

}  // namespace platform
