#include "platform/views/FocusMark.h"

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/KeyOrder.h"
#include "platform/views/View.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Dark enough to stand 3:1 off the red and orange fills even where a curve blends it with the page.
const QColor kRingBlue(0, 24, 84);

struct Marked {
    qreal radius = 4;
    std::function<std::optional<FocusRing>()> where;
};
QHash<const QWidget*, Marked>& marked()
{
    static QHash<const QWidget*, Marked> controls;
    return controls;
}

// The two bands within `outer` (its corners rounded by `radius`): the blue one inside, next to the
// control, the white one outside.
void paintBands(QPainter& p, const QRectF& outer, qreal radius)
{
    const qreal half = kFocusBand / 2;
    const QRectF white = outer.adjusted(half, half, -half, -half);
    const QRectF blue = outer.adjusted(kFocusBand + half, kFocusBand + half, -kFocusBand - half, -kFocusBand - half);
    if (blue.width() <= 0 || blue.height() <= 0) return;
    const auto path = [](const QRectF& r, qreal rad) {
        QPainterPath path;
        const qreal clamped = std::clamp(rad, 0.0, std::min(r.width(), r.height()) / 2);
        path.addRoundedRect(r, clamped, clamped);
        return path;
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, radius > 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, kFocusBand, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path(white, radius - half));
    p.setPen(QPen(kRingBlue, kFocusBand, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path(blue, radius - kFocusBand - half));
    p.restore();
}

// Whether the ring stays within this view: a list's row (the rows lie edge to edge), a list's
// content (it scrolls under the list's edges), a screen (it slides in and out) or the window.
bool keepsItsRing(const QWidget* w)
{
    if (!w->parentWidget() || w->isWindow() || qobject_cast<const TableViewCell*>(w)) return true;
    // A box that lies over a dimmed screen (an alert, a sheet): its ring stays on the box's own fill.
    if (w->property("qorvScreenView").toBool() || w->property(kKeepsItsRing).toBool()) return true;
    if (auto* scroll = qobject_cast<const ScrollView*>(w->parentWidget())) return scroll->contentView() == w;
    return qobject_cast<const ScrollView*>(w) != nullptr;
}

// The view that draws the ring: it takes no touches and no keys, so a press goes through it.
class RingView : public QWidget {
public:
    RingView() : QWidget(nullptr)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QPointer<QWidget> control;
    QPointer<QWidget> around;
    QRectF outer;  // the ring's outer edge, in this view's coordinates
    qreal radius = 4;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Never on a control an alert, a sheet or a screen lies over: it keeps the keys unseen
        // until it is on top again, when this view is painted again with what lay over it.
        if (!control || !around || !control->hasFocus() || isCovered(around) || isCovered(control)) return;
        QPainter p(this);
        paintBands(p, outer, radius);
    }
};

class Rings {
public:
    static Rings& instance()
    {
        static Rings rings;
        return rings;
    }
    void place();
    bool watches(const QObject* o) const
    {
        if (o == m_ring.data()) return false;
        for (const auto& w : m_watched)
            if (w == o) return true;
        return false;
    }
    bool placing() const { return m_placing; }
    QWidget* shown() const { return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr; }

private:
    void hide()
    {
        m_watched.clear();
        if (m_ring) m_ring->hide();
    }
    QPointer<RingView> m_ring;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_placing = false;
};

void Rings::place()
{
    if (m_placing) return;
    m_placing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_placing};
    QWidget* control = QApplication::focusWidget();
    const auto entry = control ? marked().constFind(control) : marked().constEnd();
    if (entry == marked().constEnd() || !KeysMarks::instance()->shown() || !control->isVisible()) return hide();
    std::optional<FocusRing> ring = entry->where ? entry->where() : FocusRing{control, QRectF(control->rect()), entry->radius, false};
    if (!ring || !ring->around || !ring->around->isVisible() || ring->rect.isEmpty()) return hide();
    QWidget* around = ring->around;

    // The nearest view with room for the ring, within the one that keeps it.
    QWidget* host = ring->inside ? around : around->parentWidget();
    QWidget* under = around;  // the child of the host the ring lies just above
    const QRectF wanted = ring->rect.adjusted(-kFocusRingReach, -kFocusRingReach, kFocusRingReach, kFocusRingReach);
    std::vector<QPointer<QWidget>> watched{control, around};
    if (!ring->inside) {
        while (host) {
            const QRectF inHost = wanted.translated(around->mapTo(host, QPoint(0, 0)));
            if (QRectF(host->rect()).contains(inHost) || keepsItsRing(host)) break;
            watched.emplace_back(host);
            under = host;
            host = host->parentWidget();
        }
    }
    if (!host) return hide();
    watched.emplace_back(host);
    // What shows of the ring is cut to its host's ancestors: one that moves (a menu sliding in, a
    // list scrolling) shows more or less of it.
    for (QWidget* a = host->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) watched.emplace_back(a);
    const QPointF offset = ring->inside ? QPointF(0, 0) : QPointF(around->mapTo(host, QPoint(0, 0)));
    // Where the host has no room on a side, or what shows of it ends there (a carousel's page
    // beside the next one, a list's row past its edge), the ring comes inside the control there.
    QRectF outer = ring->inside ? ring->rect : wanted.translated(offset);
    outer &= QRectF(host->rect());
    for (QWidget* a = host->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget())
        outer &= QRectF(QRect(host->mapFrom(a, QPoint(0, 0)), a->size()));
    // A neighbour's text where the ring would lie (a caption or a number beside the control, a
    // list's row at its edge next to a bar): the ring comes inside the control on that side, as at
    // the window's edge, whatever lies above what, so it never hides what the neighbour shows. A
    // view on the control's edge (a badge on its corner) lies above the ring instead, below.
    if (!ring->inside) {
        const QRectF ringed = ring->rect.translated(offset);
        QWidget* window = host->window();
        const QPoint hostInWindow = host->mapTo(window, QPoint(0, 0));
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty() || label->isAncestorOf(around) ||
                around->isAncestorOf(label) || control->isAncestorOf(label) || isCovered(label))
                continue;
            QRect shown(label->mapTo(window, QPoint(0, 0)), label->size());
            for (QWidget* p = label->parentWidget(); p && p != window; p = p->parentWidget())
                shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            const QRectF r = QRectF(shown.translated(-hostInWindow));
            if (shown.isEmpty() || !r.intersects(outer) || r.intersects(ringed)) continue;
            if (r.right() <= ringed.left()) outer.setLeft(std::max(outer.left(), r.right()));
            else if (r.left() >= ringed.right()) outer.setRight(std::min(outer.right(), r.left()));
            else if (r.bottom() <= ringed.top()) outer.setTop(std::max(outer.top(), r.bottom()));
            else outer.setBottom(std::min(outer.bottom(), r.top()));
        }
    }
    if (outer.width() < 4 * kFocusRingReach || outer.height() < 2 * kFocusRingReach) return hide();

    if (!m_ring) m_ring = new RingView();
    RingView* view = m_ring;
    if (view->parentWidget() != host) view->setParent(host);
    const QRect geometry = outer.toAlignedRect();
    view->setGeometry(geometry);
    view->outer = outer.translated(-geometry.topLeft());
    view->radius = ring->radius + (ring->inside ? 0 : kFocusRingReach);
    view->control = control;
    view->around = around;
    // Within a view that keeps it (a row, a list, a screen) just above the control, or the view
    // that holds it, under whatever lies above that (a bar, a pinned header); wherever it lies,
    // under what lies above the control over its edge (a badge on its corner, a count): the ring
    // never hides what such a view shows. Within the control itself (it has no room round it),
    // over its parts.
    view->raise();
    if (under != host) {
        const bool keeps = keepsItsRing(host);
        const QRect control = QRect(under->mapTo(host, QPoint(0, 0)), under->size());
        bool after = false;
        for (QObject* o : host->children()) {
            if (o == under) {
                after = true;
                continue;
            }
            if (o == view || !o->isWidgetType()) continue;
            auto* w = static_cast<QWidget*>(o);
            // A view over the whole control (a see-through layer) is not on its edge.
            const bool onEdge = after && w->isVisibleTo(host) && w->geometry().intersects(geometry) &&
                                w->geometry().intersects(control) && !w->geometry().contains(control);
            if ((after && keeps) || onEdge) {
                view->stackUnder(w);
                break;
            }
        }
    }
    view->show();
    view->update();
    m_watched = std::move(watched);
}

bool movesTheKeys(const QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return true;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool paging = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    // In a field the arrows and Home and End are the field's; Ctrl+Page keys change the tab.
    if (takesTyping(QApplication::focusWidget())) return ctrl && paging;
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;  // Alt+Left is back
    switch (k) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}
}  // namespace

KeysMarks::KeysMarks(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [] { Rings::instance().place(); });
}

KeysMarks* KeysMarks::instance()
{
    static QPointer<KeysMarks> marks;
    if (!marks) marks = new KeysMarks(QCoreApplication::instance());
    return marks;
}

void KeysMarks::setShown(bool shown)
{
    if (m_shown == shown) return;
    m_shown = shown;
    Rings::instance().place();
    if (QWidget* focus = QApplication::focusWidget()) focus->update();
    emit shownChanged(shown);
}

bool KeysMarks::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setShown(false);
        break;
    case QEvent::KeyPress:
        if (movesTheKeys(static_cast<QKeyEvent*>(event))) setShown(true);
        break;
    case QEvent::FocusIn: {
        // The key order gives the keys with the reason Tab gives, whoever asked it to.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) setShown(true);
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
    case QEvent::ChildAdded: {
        Rings& rings = Rings::instance();
        if (!rings.placing() && rings.watches(watched)) {
            if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child() == rings.shown()) break;
            rings.place();
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

QColor focusMarkColor() { return kRingBlue; }

void markFocus(QWidget* control, qreal cornerRadius, std::function<std::optional<FocusRing>()> where)
{
    if (!control) return;
    KeysMarks::instance();
    const bool fresh = !marked().contains(control);
    marked().insert(control, Marked{cornerRadius, std::move(where)});
    if (fresh) QObject::connect(control, &QObject::destroyed, [control] { marked().remove(control); });
}

void focusRingChanged(QWidget* control)
{
    if (control && control == QApplication::focusWidget()) Rings::instance().place();
}

QWidget* shownFocusRing() { return Rings::instance().shown(); }

void paintFocusMark(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    paintBands(painter, rect, cornerRadius);
}

bool showsFocusMark(const QWidget* widget)
{
    return widget && widget->hasFocus() && KeysMarks::instance()->shown() && !isCovered(widget);
}

void markFocusOverChildren(QWidget* control, qreal cornerRadius) { markFocus(control, cornerRadius); }

}  // namespace platform
