#pragma once

#include <QPoint>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace devserver {
class DevServer;
}
namespace platform {
class ViewController;
}

// Every control a click reaches, a key reaches: checked on whatever the app's window shows now.
namespace qorvtest::rules {

// A control a click reaches on top: a button (bar items and the tab bar's are buttons), a switch,
// page dots, one segment of a segmented control, or a list's row; and, found by what a click (or
// a drag) on it does rather than by its class, any other widget on top whose click changes
// something a person can tell (the screen or a layer on top, a request, what the window shows, the
// widget with the keys). What a finger could press, found as the random walk finds its taps:
// shown, enabled, and what lies on top at its middle.
struct ClickTarget {
    enum class Kind { Button, Switch, PageDots, Segment, Row, Clicked, Dragged };
    Kind kind = Kind::Button;
    QPointer<QWidget> widget;  // the control, the segmented control, the row's list, or what took the press
    int segment = -1;          // which segment
    int section = -1, row = -1;  // which row of the list that holds the cell
    QPoint point;              // where a finger presses it, in window coordinates
    QString what;              // how it is named in a miss
    QString notCompared;       // why a key is not compared with its click, where it is not
};
std::vector<ClickTarget> clickTargets(QWidget* window);

struct KeyboardCheck {
    devserver::DevServer* server = nullptr;  // the requests the app sends, to compare a key with a click
    // Compare Return on each control with a click on it (the same screen pushed, request sent or
    // value changed). Each control is compared once, on the first screen it is seen on: the keys
    // of the controls compared already are kept here.
    bool compareWithClicks = true;
    QSet<QString> compared;
    // How long the app may take to come to rest after a key or a click (its requests answered,
    // its pictures and pages drawn) before the check goes on all the same and says so.
    int settleMs = 30000;
    // With compareWithClicks: widgets of no known kind are clicked (or dragged) to learn whether
    // they are controls. What a probe found, by screen and widget, so each is probed once.
    QHash<QString, int> probed;  // 0 nothing, 1 a click changes something, 2 a drag does, 3 not put back
    // Each control seen (its key as in `compared`), and where it was first seen, so that one never
    // compared over a whole run is named; and the reasons some are not compared.
    QHash<QString, QString> seen;
    QHash<QString, QString> reasons;
    // A screen that could not be put back after a control was tried: the rest of it is compared
    // when its stop runs again.
    bool spoiled = false;
};

// The controls seen over a run that were never compared with a click and carry no reason, one
// line each: "<screen>: <control>: never compared".
QStringList uncompared(const KeyboardCheck& check);

// On the window as it is now: from nowhere, Tab goes round the screen on top; each control a
// click reaches must be reached (a list's rows by Down from the list, a row's buttons by Right,
// segments by Left and Right), show the focus mark in a grab, and do on Return what a click does.
// Tab goes in reading order of the drawn positions (line by line, left to right; below the fold
// as if unscrolled), Shift+Tab exactly back, never out of a layer on top, and the widget with the
// keys lies in view.
// One line per miss: "<screen>: <control>: <what is wrong>". The window is left as it was, as far
// as the keys and clicks allow.
QStringList keyboardMisses(QWidget* window, const QString& screen, KeyboardCheck& check);

// The class of the innermost screen that shows on top.
QString topScreenClass();
// A screen's class, without its namespace.
QString screenClassName(const platform::ViewController& screen);
// What tells one screen from another for the keys: the screen on top and the layers over it.
QString keyboardScreenKey(QWidget* window);

}  // namespace qorvtest::rules
