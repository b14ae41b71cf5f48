/*
 * Lays equal-width segments across the widget, paints them and turns clicks and keys into a
 * selection. A left press and release on one segment, or Space or Return on the marked one, ends
 * in choose(), which moves the selection, starts the slide and then tells listeners. Three states
 * are kept apart: m_selected is the choice, m_focused the keys' mark, and m_indicator the
 * rectangle painted now, which lags behind m_selected during a slide.
 */
#include "platform/views/SegmentedControl.h"

#include "platform/views/Animation.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace platform {

SegmentedControl::SegmentedControl(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_items(items), m_font(Label::systemFont(13))
{
    if (!items.isEmpty()) m_selected = 0;
    setFocusPolicy(Qt::TabFocus);
    markFocus(this, 0, [this]() -> std::optional<FocusRing> {
        if (m_focused < 0 || m_focused >= m_items.size()) return std::nullopt;
        return FocusRing{this, rectForSegment(m_focused), m_radius};
    });
    resize(sizeHint());
    // Qt holds back the resize event of a widget not yet shown, so the indicator is placed here,
    // after the resize its rectangle depends on.
    m_indicator = indicatorRectFor(m_selected);
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= m_items.size()) return;
    m_items[index] = title;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index of -1 is let through and clears the selection: its rectangle is null, so no
    // indicator is painted.
    if (index < -1 || index >= m_items.size()) return;
    m_selected = index;
    slideIndicator(false);
}

void SegmentedControl::setFontSize(qreal points, bool bold)
{
    m_font = Label::systemFont(points, bold);
    update();
}

void SegmentedControl::setTag(int t) { setTagOf(this, t); }
int SegmentedControl::tag() const { return tagOf(this); }

QSize SegmentedControl::sizeHint() const
{
    QFontMetricsF fm(m_font);
    qreal widest = 0;
    for (const QString& s : m_items) widest = std::max(widest, fm.horizontalAdvance(s));
    const qreal seg = std::max<qreal>(60, widest + 24);
    // With three titles, the widest 50 across, each segment is 74 and the row 222; an empty list
    // still gets one segment's width, 60.
    return QSize(int(std::ceil(seg * std::max<qsizetype>(1, m_items.size()))), 29);
}

void SegmentedControl::sizeToFit() { resize(sizeHint()); }

QRectF SegmentedControl::rectForSegment(int index) const
{
    if (index < 0 || index >= m_items.size()) return {};
    const qreal w = qreal(width()) / m_items.size();
    return QRectF(w * index, 0, w, height());
}

QRectF SegmentedControl::indicatorRectFor(int index) const
{
    const QRectF r = rectForSegment(index);
    // A null rectangle must stay null, since callers test for it: an inset of 2 would make it -4
    // by -4, which no longer counts as null.
    return r.isNull() ? QRectF() : r.adjusted(m_inset, m_inset, -m_inset, -m_inset);
}

void SegmentedControl::slideIndicator(bool animated)
{
    // A slide still running would go on writing m_indicator against the new target.
    if (m_animation) m_animation->stop();
    const QRectF target = indicatorRectFor(m_selected);
    // With no rectangle to leave or to reach, a slide would grow out of or shrink into the top
    // left corner, so the indicator jumps.
    if (!animated || Animation::isInstant() || m_indicator.isNull() || target.isNull()) {
        m_indicator = target;
        update();
        return;
    }
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(m_indicator);
    anim->setEndValue(target);
    anim->setDuration(250);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_indicator = v.toRectF();
        update();
    });
    m_animation = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void SegmentedControl::resizeEvent(QResizeEvent*)
{
    // The running slide aims at a rectangle worked out for the old size.
    if (m_animation) m_animation->stop();
    m_indicator = indicatorRectFor(m_selected);
}

int SegmentedControl::segmentAt(const QPointF& p) const
{
    if (m_items.isEmpty() || !rect().contains(p.toPoint())) return -1;
    // In a row 150 wide with three segments, x = 120 gives 120 / 50 = 2.4, so segment 2.
    return std::clamp(int(p.x() / (qreal(width()) / m_items.size())), 0, int(m_items.size()) - 1);
}

void SegmentedControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    m_pressed = segmentAt(e->position());
    e->accept();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    const int seg = segmentAt(e->position());
    // Without the seg >= 0 test, a press and a release that both miss, -1 and -1, would match.
    const bool same = seg >= 0 && seg == m_pressed;
    m_pressed = -1;
    if (!same) return;
    choose(seg);
}

void SegmentedControl::choose(int index)
{
    m_focused = index;
    focusRingChanged(this);
    if (index == m_selected) return update();
    m_selected = index;
    slideIndicator(true);
    ControlAccessibility::tellSegmentChosen(this, index);
    emit valueChanged();
    // The actions run from a copy, as one that calls addTarget() could move the vector under the
    // loop.
    auto targets = m_targets;
    for (auto& t : targets)
        if (t) t();
}

void SegmentedControl::keyPressEvent(QKeyEvent* e)
{
    const int n = numberOfSegments();
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || n == 0) return QWidget::keyPressEvent(e);
    // Keys count from the mark, or from the selection while there is no mark: with m_focused -1
    // and m_selected 1, Right marks segment 2.
    const int at = std::clamp(m_focused < 0 ? std::max(0, m_selected) : m_focused, 0, n - 1);
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The mark stops at either end, as a row of tabs does, rather than wrapping round.
        const int was = m_focused;
        m_focused = std::clamp(at + (e->key() == Qt::Key_Left ? -1 : 1), 0, n - 1);
        focusRingChanged(this);
        if (m_focused != was) ControlAccessibility::tellSegmentRinged(this, m_focused);
        update();
        return e->accept();
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        if (!e->isAutoRepeat()) choose(at);
        return;
    default:
        return QWidget::keyPressEvent(e);
    }
}

void SegmentedControl::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Tab brings the keys to the selected segment; keys given back (a layer closing) find the
    // mark where it was.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason || m_focused < 0) m_focused = m_selected;
    focusRingChanged(this);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(outline, m_background);
    if (!m_indicator.isNull()) {
        QPainterPath ind;
        // The corner radius shrinks with the inset to run parallel to the outline: radius 4 and
        // inset 1 give 3.
        ind.addRoundedRect(m_indicator, std::max<qreal>(0, m_radius - m_inset), std::max<qreal>(0, m_radius - m_inset));
        p.fillPath(ind, m_indicatorColor);
    }
    p.setFont(m_font);
    for (int i = 0; i < m_items.size(); ++i) {
        p.setPen(i == m_selected ? m_selectedTitleColor : m_titleColor);
        p.drawText(rectForSegment(i), Qt::AlignCenter, m_items[i]);
    }
}

}  // namespace platform
