/*
 * Keeps a spinner strip just above a scroll view's content and starts a refresh when a drag pulls
 * far enough. The scroll view's signals drive it: a drag start arms it, and a scroll or size
 * change places the strip and tests the pull. Pulls and beginRefreshing share one flag and one top
 * inset, which endRefreshing takes back; until that call no pull starts another refresh.
 */
#include "platform/lists/RefreshControl.h"

#include "platform/lists/ScrollView.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace platform {

RefreshControl::RefreshControl(QWidget* parent) : QWidget(parent)
{
    // ScrollView::addSubview reads this property and makes the control a direct child of the view
    // instead of its content, which is the parent attach looks for.
    setProperty("qorvScrollOverlay", true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("refreshControl"));
    attach();
}

// The frame is ignored: onScroll takes the geometry from the scroll view.
RefreshControl::RefreshControl(const QRectF&, QWidget* parent) : RefreshControl(parent) {}

bool RefreshControl::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) attach();
    return QWidget::event(e);
}

void RefreshControl::attach()
{
    auto* sv = qobject_cast<ScrollView*>(parentWidget());
    if (sv == m_scrollView) return;
    if (m_scrollView) m_scrollView->disconnect(this);
    m_scrollView = sv;
    if (!sv) return;
    connect(sv, &ScrollView::didScroll, this, &RefreshControl::onScroll);
    // A drag begun during a refresh stays disarmed, even if the refresh ends before the finger
    // lifts.
    connect(sv, &ScrollView::willBeginDragging, this, [this] { m_armed = !m_refreshing; });
    connect(sv, &ScrollView::contentSizeChanged, this, &RefreshControl::onScroll);
    onScroll();
}

void RefreshControl::onScroll()
{
    if (!m_scrollView) return;
    const qreal oy = m_scrollView->contentOffset().y();
    setGeometry(0, int(std::lround(-kHeight - oy + (m_insetAdded ? 0 : 0))), m_scrollView->width(), int(kHeight));
    raise();
    if (m_refreshing || !m_armed || !m_scrollView->isDragging()) return;
    // With no top inset, an offset of -80 gives 0 - (-80) = 80 and triggers while the drag is
    // still on.
    const qreal pulled = m_scrollView->minimumContentOffset().y() - oy;
    if (pulled >= kTriggerDistance) {
        // One pull, one value change: the next needs a new drag.
        m_armed = false;
        m_refreshing = true;
        showStrip(true);
        update();
        emit valueChanged();
        // Copied, since a target may call addTarget and reallocate the list under the loop.
        auto targets = m_targets;
        for (auto& t : targets)
            if (t) t();
    }
}

void RefreshControl::showStrip(bool on)
{
    if (!m_scrollView || on == m_insetAdded) return;
    EdgeInsets inset = m_scrollView->contentInset();
    inset.top = std::max<qreal>(0, inset.top + (on ? kHeight : -kHeight));
    m_scrollView->setContentInset(inset);
    m_insetAdded = on;
}

void RefreshControl::beginRefreshing()
{
    if (m_refreshing) return;
    m_refreshing = true;
    showStrip(true);
    update();
}

void RefreshControl::endRefreshing()
{
    if (!m_refreshing) return;
    m_refreshing = false;
    showStrip(false);
    if (m_scrollView && !m_scrollView->isDragging()) {
        const QPointF o = m_scrollView->contentOffset();
        // Read after showStrip has lowered the inset: content resting at -60 is then below the new
        // minimum of 0 and moves back.
        const qreal lo = m_scrollView->minimumContentOffset().y();
        if (o.y() < lo) m_scrollView->setContentOffset(QPointF(o.x(), lo));
    }
    update();
}

void RefreshControl::paintEvent(QPaintEvent*)
{
    if (!m_scrollView) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const qreal pulled = m_scrollView->minimumContentOffset().y() - m_scrollView->contentOffset().y() +
                         (m_insetAdded ? kHeight : 0);
    // A pull of 40, half the trigger distance, draws 6 of the 12 spokes.
    const int spokes = m_refreshing ? 12 : std::clamp(int(pulled / kTriggerDistance * 12), 0, 12);
    for (int i = 0; i < spokes; ++i) {
        QColor col = m_tint;
        col.setAlphaF(m_refreshing ? 0.3 + 0.7 * i / 11.0 : 0.8);
        p.setPen(QPen(col, 2, Qt::SolidLine, Qt::RoundCap));
        const double a = -M_PI / 2 + i * M_PI / 6.0;
        p.drawLine(c + QPointF(std::cos(a) * 6, std::sin(a) * 6), c + QPointF(std::cos(a) * 12, std::sin(a) * 12));
    }
}

}  // namespace platform
