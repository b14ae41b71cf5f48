#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace platform {

// A property a view sets (true) when the rings of the controls in it stay inside it.
inline constexpr char kKeepsItsRing[] = "qorvKeepsItsRing";

// The mark of the control that has the keys (a button, a segment, a switch, the page dots, a
// list's current row): a ring drawn around the control, never over what it shows, in two bands a
// band's width each, a point clear of the control: a deep blue line next to it and a white one
// outside that. The blue
// stands out from white, grey, orange and red fills and from the white screens; the white from the
// dark pages and dark fills. It is the same on every surface, whatever the desktop's theme.
QColor focusMarkColor();
// The width of each band, and how far the ring reaches outside its control.
constexpr qreal kFocusBand = 2;
constexpr qreal kFocusRingReach = 2 * kFocusBand + 1;

// The keys' marks show only while the person uses the keys, as a desktop shows its focus rings:
// a press of the mouse or a touch hides the ring and a list's current row until the next key that
// moves the keys (Tab, the arrows, the Page keys, Home, End, Ctrl+Tab; in a field only Tab and
// Ctrl+Tab, its arrows being the field's). Typing, Return, Space and Escape change nothing.
class KeysMarks : public QObject {
    Q_OBJECT
public:
    static KeysMarks* instance();
    bool shown() const { return m_shown; }
    // As a press or a moving key does.
    void setShown(bool shown);

signals:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeysMarks(QObject* parent);
    bool m_shown = true;
};
inline bool keysMarksShown() { return KeysMarks::instance()->shown(); }

// Where a control's ring goes while it has the keys: around `rect` of `around` (the control itself,
// a segment of it, the cell of a list's current row), its corners rounded by `radius`. `inside`
// keeps the ring within `around` (a row fills its list's width; nothing lies beside it).
struct FocusRing {
    QPointer<QWidget> around;
    QRectF rect;
    qreal radius = 4;
    bool inside = false;
};

// A control whose ring the app draws while it has the keys and the marks show. The ring is drawn
// by a view of its own laid just above the control in the nearest view that has room for it (within
// the control's row, list or screen, so it is clipped to what shows of them and lies under what
// lies over the control, such as a bar); where there is no room on a side, it comes inside there.
// `where` says where the ring goes now (none: nowhere); by default round the whole control.
void markFocus(QWidget* control, qreal cornerRadius = 4, std::function<std::optional<FocusRing>()> where = {});
// The control's ring moved or changed (another segment, another current row): placed again.
void focusRingChanged(QWidget* control);
// The ring's view while it shows (its place in the window is where the person sees it), else null.
QWidget* shownFocusRing();

// Paints a ring of the same look inside `rect` (in the painter's coordinates), for a control that
// draws its own.
void paintFocusMark(QPainter& painter, const QRectF& rect, qreal cornerRadius = 4);
// Whether the widget shows the mark now: it has the keys, the marks show, and nothing lies over it.
bool showsFocusMark(const QWidget* widget);
// For a control built of child views: its ring is drawn around it as for any other control.
void markFocusOverChildren(QWidget* control, qreal cornerRadius = 4);

}  // namespace platform
