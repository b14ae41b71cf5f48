/*
 * Paints an on/off switch and flips it by a left click or a key. Both ways end in flip(), which
 * changes m_on before it tells accessibility, the signal's listeners and the targets, so each of
 * them reads the new state. setOn() shares only the state change, the repaint and the
 * accessibility notice.
 */
#include "platform/views/Switch.h"

#include "platform/views/ControlAccessibility.h"

#include "platform/views/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

Switch::Switch(QWidget* parent) : QWidget(parent)
{
    resize(51, 31);
    setFocusPolicy(Qt::TabFocus);
    markFocus(this, 0, [this] { return FocusRing{this, QRectF(rect()), height() / 2.0}; });
}

Switch::Switch(const QRectF& frame, QWidget* parent) : Switch(parent) { setFrame(frame); }

void Switch::setOn(bool on, bool)
{
    // Compared before m_on is overwritten, so setting the value it already has announces nothing.
    const bool changed = on != m_on;
    m_on = on;
    if (changed) ControlAccessibility::tellChecked(this);
    update();
}

void Switch::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    m_pressed = true;
    e->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    const bool inside = rect().contains(e->position().toPoint());
    if (!m_pressed || !inside || !isEnabled()) {
        // The press is forgotten here too, or a later release without its own press could flip the
        // switch.
        m_pressed = false;
        return;
    }
    m_pressed = false;
    flip();
}

void Switch::flip()
{
    m_on = !m_on;
    update();
    ControlAccessibility::tellChecked(this);
    emit valueChanged();
    auto targets = m_targets;
    for (auto& t : targets)
        if (t) t();
}

void Switch::keyPressEvent(QKeyEvent* e)
{
    const bool press = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!press || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(e);
    // A held key's repeats are accepted as well, so they do not travel on to the parent, but only
    // the first press flips.
    e->accept();
    if (!e->isAutoRepeat() && isEnabled()) flip();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.5);
    const QRectF r(0.5, 0.5, width() - 1, height() - 1);
    QPainterPath track;
    track.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(track, m_on ? m_onTint : m_tint);
    const qreal d = r.height() - 4;
    // At 51 by 31 the track is 50 by 30 and the thumb 26 across; its left edge is at 2.5 when off
    // and at 50.5 - 2 - 26 = 22.5 when on.
    const QRectF thumb(m_on ? r.right() - 2 - d : r.left() + 2, r.top() + 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(m_thumb);
    p.drawEllipse(thumb);
}

}  // namespace platform
