#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace platform {

// The mark of the control that has the keys (a button, a segment, a switch, a list's current row):
// a ring in the app's accent colour edged in white on both sides, drawn inside the control's own
// rectangle, so that it reads on the white screens, on the app's red and orange buttons and on
// its dark pages alike, whatever the desktop's theme.
QColor focusMarkColor();
// Paints the mark inside `rect` (in the painter's coordinates).
void paintFocusMark(QPainter& painter, const QRectF& rect, qreal cornerRadius = 4);
// Whether the widget shows the mark now: it has the keys, and nothing lies over it. A control's
// paint asks this; Qt already repaints a control that takes the keys when they come and go.
bool showsFocusMark(const QWidget* widget);
// For a control built of child views, which would paint over a mark the control paints itself:
// the mark is drawn by a child of its own, laid over the others while the control has the keys.
void markFocusOverChildren(QWidget* control, qreal cornerRadius = 4);

}  // namespace platform
