#pragma once

// Real mouse gestures for the list and control tests: drags with a chosen speed, so that a
// release either flings (moved within the last moment) or stops.

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace qorvtest {

// drag() itself is the harness's (harness/Ui.h): pressed on whatever lies on top at its start.

// Press, move and stay pressed (the caller releases with release()).
inline void dragAndHold(QWidget* w, QPoint from, QPoint to, int steps = 8)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from, 16);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(w, from + (to - from) * i / steps, 16);
}

inline void release(QWidget* w, QPoint at) { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at, 400); }

inline void click(QWidget* w, QPoint at)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at, 16);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at, 60);
}

}  // namespace qorvtest
