#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

// What the keys' marks look like to a person, read off grabs of the window: the ring of the
// control with the keys stands out from its fill and from what surrounds it and leaves its text
// alone; and a click leaves none of the keys' marks behind.
namespace qorvtest::rules {

// The contrast of two colours as people see it (1 to 21), from their relative luminances.
double contrastRatio(QRgb a, QRgb b);

// The region of the window to grab for a control's ring: the control and the room round it.
QRect ringRegion(const QRect& control);

// The ring of a control, from two grabs of the same region, with the keys on the control and
// without: `control` is where the control lies in the grabs (in their pixels). Each edge of the
// control must show a ring at least 2 points thick, of which a band 2 points thick has a
// contrast of 3:1 or more with the control's fill (as drawn with the keys) and a band with what
// lies round it; and what the control draws on its fill (its text, its picture) must show as
// without the keys. One line per fault, naming the edge.
// `overlaid` tells a point of the grabs where another view lies over the control's surroundings;
// the ring is not looked for there.
// What lies round the control is checked too: where `beside` says another view is drawn beside
// the control or over its edge (a badge on its corner, a count, a label), the ring must leave what
// that view shows as it was (the ring lies under it, or clear of it).
QStringList ringFaults(const QImage& with, const QImage& without, const QRect& control, qreal dpr,
                       const std::function<bool(QPoint)>& overlaid = {}, const std::function<bool(QPoint)>& beside = {});

// For ringFaults: whether a point of a grab of `region` (window coordinates, grabbed at `dpr`)
// shows another view than `focused` and what holds it: any widget drawn there on top, those a
// press goes through included (a badge, the progress indicator's box), but for the keys' ring
// itself and views that hold the whole control (a screen, a see-through layer).
std::function<bool(QPoint)> otherViewsAt(QWidget* window, QWidget* focused, const QRect& region, qreal dpr);
// For ringFaults' `beside`: the views that show a text within `region`, round the control or over
// its edge (a badge's count on its corner, a caption or a count beside it), in the control's layer
// and in sight, whatever their stacking order; not those that hold the control or that it lies in.
std::function<bool(QPoint)> viewsBesideAt(QWidget* window, QWidget* focused, const QRect& region, qreal dpr);

// The whole window as it shows at rest: fades under way taken to their end. A grab to compare with
// one taken after a click.
QImage restingGrab(QWidget* window);

// After a click and the way back from it (the screen it opened closed, the value put back), the
// regions where a keys' mark would show (the control clicked, what has the keys now) must look as
// before the click: no ring, no grey row. `before` and `after` are grabs of the whole window;
// regions in window coordinates. One line per region that changed.
QStringList traceFaults(const QImage& before, const QImage& after, const std::vector<std::pair<QString, QRect>>& regions,
                        qreal dpr);

struct ClickTarget;
// Where a keys' mark would show once the window is back after a click on the target: round the
// control or row clicked, and round what has the keys now (a list's current row), but for a field
// with the keys, whose caret is its own.
std::vector<std::pair<QString, QRect>> traceRegions(QWidget* window, const ClickTarget& target);

// The window, back after a click on the target, against `before`, a grab from just before the
// click. What still differs may be a choice the click made (a tick): `undo` clicks once more and
// comes back, and the window is grabbed again; a mark of the keys stays through it. `before` is a
// restingGrab taken with the app at rest (answers, pictures and pages in), as this waits for.
QStringList traceAfterClick(QWidget* window, const QImage& before, const ClickTarget& target,
                            const std::function<bool()>& undo);

}  // namespace qorvtest::rules
