/*
 * Draws a centred row of dots and turns taps and keys into moves of one page. A mouse release or a
 * key ends in step(), which clamps the page, repaints, and tells the screen reader, the signal and
 * the targets in that order. Setting the page from code tells only the screen reader, so a target
 * may set it without calling itself again. The page is clamped to the count, so the count has to
 * be set first.
 */
#include "platform/views/PageControl.h"

#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace platform {

namespace {
constexpr qreal kDot = 7;
constexpr qreal kGap = 9;
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent)
{
    resize(100, 37);
    setFocusPolicy(Qt::TabFocus);
    markFocus(this, 0, [this]() -> std::optional<FocusRing> {
        if (m_pages <= 0) return std::nullopt;
        return FocusRing{this, QRectF(rect()), height() / 2.0};
    });
}

PageControl::PageControl(const QRectF& frame, QWidget* parent) : PageControl(parent) { setFrame(frame); }

void PageControl::setNumberOfPages(int n)
{
    m_pages = std::max(0, n);
    // The inner max keeps the clamp's bounds in order when there are no pages. Going from 5 pages
    // on index 4 to 3 pages lands on index 2.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    focusRingChanged(this);
    update();
}

void PageControl::setCurrentPage(int page)
{
    const int was = m_current;
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (m_current != was) ControlAccessibility::tellValue(this);
    update();
}

void PageControl::setHidesForSinglePage(bool on)
{
    m_hidesForSingle = on;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    if (m_hidesForSingle) setVisible(m_pages > 1);
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const
{
    // Three pages take 3 * 7 + 2 * 9 = 39; without the check, zero pages would come out as -9.
    return QSizeF(pages > 0 ? pages * kDot + (pages - 1) * kGap : 0, 37);
}

qreal PageControl::dotX(int page) const
{
    const qreal total = sizeForNumberOfPages(m_pages).width();
    return (width() - total) / 2 + page * (kDot + kGap);
}

void PageControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    m_pressed = true;
    e->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    // Only the release of a press it took: not one whose press went elsewhere.
    const bool pressed = std::exchange(m_pressed, false);
    if (!pressed || m_pages <= 1 || !rect().contains(e->position().toPoint())) return;
    const qreal mid = dotX(m_current) + kDot / 2;
    step(e->position().x() > mid ? 1 : -1);
}

void PageControl::keyPressEvent(QKeyEvent* e)
{
    // Arrow keys of the keypad carry KeypadModifier and still count; with Ctrl, Shift or Alt the
    // key is left to QWidget.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Right: step(1); break;
    case Qt::Key_Left: step(-1); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Repeats are swallowed: a held key would swing between the last two pages.
        if (!e->isAutoRepeat()) step(m_current + 1 < m_pages ? 1 : -1);
        break;
    default: return QWidget::keyPressEvent(e);
    }
    e->accept();
}

void PageControl::step(int by)
{
    if (m_pages <= 1) return;
    const int next = std::clamp(m_current + by, 0, m_pages - 1);
    if (next == m_current) return;
    m_current = next;
    update();
    ControlAccessibility::tellValue(this);
    emit valueChanged();
    // A copy, since a target may add another while the loop runs.
    auto targets = m_targets;
    for (auto& t : targets)
        if (t) t();
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        p.setBrush(i == m_current ? m_currentDot : m_dot);
        p.drawEllipse(QRectF(dotX(i), (height() - kDot) / 2, kDot, kDot));
    }
}

}  // namespace platform
