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
// accessibility code. One line per miss: "<screen>: <control>: <what is wrong>".
QStringList accessibleMisses(QWidget* window, const QString& screen);

}  // namespace qorvtest::rules
