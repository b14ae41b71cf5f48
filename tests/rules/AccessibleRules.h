#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// What a screen reader hears: every control on top says its role, its name and its state, as
// QAccessible reports them to an assistive technology.
namespace qorvtest::rules {

// On the window as it is now: each control on top (a Tab or click stop, a list's row, a tick or a
// switch drawn in a row, a slider) has a non-empty name that holds the text it draws, a role that
// fits what it does, and the state it shows (on or off, ticked or not, the selected segment, the
// page its dots show, a slider's values). The expectation is read off the widgets as drawn (their
// titles, the labels they show, a grab with and without the selected look), never from the
// accessibility code. Beyond each control:
// - the tree a screen reader walks from the window reaches every control found by what it does;
//   what it reaches is drawn (not hidden, not scrolled out of its list), says something (no empty
//   label, unnamed picture or mark: decoration is not heard), and is no button when a press on it
//   does nothing; the parts of each node come in the order they are drawn, top to bottom, then
//   left to right on a line;
// - a button is a toggle only where its selected look differs from its plain and its pressed
//   look, and a plain one is not heard as checkable; a switch's words drawn on it are in its name
//   or value;
// - the same part of two rows of a list drawn differently says so differently: a control (a tick,
//   a heart) by its state, a picture on a line of its own (a stage's dots) by a name its row holds;
// - a slider moved a step by the keys on a handle (and moved back) has each text that changed
//   with it in its name or value.
// One line per miss: "<screen>: <control>: <what is wrong>".
QStringList accessibleMisses(QWidget* window, const QString& screen);

// What a screen reader is told as the keys change what a sighted broker sees on the controls on
// top, each change put back after: a wheel turned (its column's new value), a handle moved (its
// value), a switch or a row's tick flipped (its checked state, the row's for a tick it flips), a
// segmented control's ring moved by Left or Right (focus on the segment ringed), a list's current
// row moved by Down (focus on the row). One line per change not told:
// "<screen>: <control>: <what changed>, and no <event> was sent (heard: <events>)".
QStringList notificationMisses(QWidget* window, const QString& screen);

}  // namespace qorvtest::rules
