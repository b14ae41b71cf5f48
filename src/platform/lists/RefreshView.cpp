/*
 * Runs the state machine behind the strips at both ends of a scroll view. Scrolling during a drag
 * switches between Idle and Pulling, and letting go while Pulling starts the refresh; at the
 * bottom, a wheel or key step that reaches the end starts it directly. A refresh widens the inset
 * at its end of the list by the strip's height, then runs the action. The owner must call
 * endRefreshing to take that inset back and return to Idle.
 */
#include "platform/lists/RefreshView.h"

#include "platform/views/Label.h"
#include "platform/lists/ScrollView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace platform {

RefreshView::RefreshView(ScrollView* scrollView, bool atTop) : QWidget(scrollView), m_scrollView(scrollView), m_atTop(atTop)
{
    m_statusLabel = new Label(this);
    m_statusLabel->setFontSize(13, true);
    m_statusLabel->setTextColor(QColor(90, 90, 90));
    m_statusLabel->setTextAlignment(Qt::AlignHCenter);
    m_statusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin = new QTimer(this);
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_spinStep = (m_spinStep + 1) % 12;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(scrollView, &ScrollView::didScroll, this, &RefreshView::onScroll);
    connect(scrollView, &ScrollView::didEndDragging, this, &RefreshView::onEndDragging);
    // Wheel turns and key steps emit willBeginDragging too, so each new turn or key press arms the
    // footer again.
    connect(scrollView, &ScrollView::willBeginDragging, this, [this] { m_stepArmed = true; });
    connect(scrollView, &ScrollView::didStep, this, &RefreshView::onStep);
    connect(scrollView, &ScrollView::contentSizeChanged, this, &RefreshView::reposition);
    reposition();
    show();
}

RefreshView::~RefreshView() = default;

void RefreshView::setPullToRefreshText(const QString& text)
{
    m_pullText = text;
    setState(m_state);
}

void RefreshView::setReleaseToRefreshText(const QString& text)
{
    m_releaseText = text;
    setState(m_state);
}

void RefreshView::setRefreshingText(const QString& text)
{
    m_refreshingText = text;
    setState(m_state);
}

QString RefreshView::statusText() const { return m_statusLabel->text(); }

qreal RefreshView::pulledDistance() const
{
    if (!m_scrollView) return 0;
    const qreal y = m_scrollView->contentOffset().y();
    if (m_atTop) return std::max<qreal>(0, m_scrollView->minimumContentOffset().y() - y);
    // With content of 1000 in a view of 600 and no insets, the largest offset is 400, so an offset
    // of 470 is 70 past the end.
    return std::max<qreal>(0, y - m_scrollView->maximumContentOffset().y());
}

void RefreshView::setExhausted(bool exhausted, const QString& text)
{
    m_exhausted = exhausted;
    m_exhaustedText = text;
    // A running refresh keeps its state; only a pull not yet let go is dropped.
    setState(m_state == State::Pulling ? State::Idle : m_state);
}

void RefreshView::setState(State state)
{
    if (m_exhausted && state == State::Pulling) state = State::Idle;
    m_state = state;
    switch (state) {
    case State::Idle: m_statusLabel->setText(m_exhausted ? m_exhaustedText : m_pullText); break;
    case State::Pulling: m_statusLabel->setText(m_releaseText); break;
    case State::Refreshing: m_statusLabel->setText(m_refreshingText); break;
    }
    if (state == State::Refreshing) m_spin->start();
    else m_spin->stop();
    update();
}

void RefreshView::reposition()
{
    if (!m_scrollView) return;
    const int w = m_scrollView->width();
    const qreal oy = m_scrollView->contentOffset().y();
    qreal y;
    if (m_atTop) {
        y = -kHeight - oy;
    } else {
        // Content shorter than the view must not draw the strip up into it. With content 200, view
        // 600 and top inset 50 this gives max(200, 550) = 550, and at the resting offset of -50
        // the strip lands at 600, just below the view.
        const qreal contentBottom = std::max<qreal>(m_scrollView->contentSize().height(),
                                                    m_scrollView->height() - m_scrollView->contentInset().top);
        y = contentBottom - oy;
    }
    setGeometry(0, int(std::lround(y)), w, kHeight);
    const bool hasDate = m_dateLabel && !m_dateLabel->text().isEmpty();
    m_statusLabel->setFrame(0, hasDate ? 12 : 0, w, hasDate ? 20 : kHeight);
    if (m_dateLabel) m_dateLabel->setFrame(0, 34, w, 18);
    raise();
}

bool RefreshView::atEnd() const
{
    return m_scrollView && m_scrollView->contentOffset().y() >= m_scrollView->maximumContentOffset().y() - 0.5;
}

void RefreshView::onScroll()
{
    reposition();
    if (!m_scrollView) return;
    if (!m_atTop && !atEnd()) m_stepArmed = true;
    if (m_state == State::Refreshing || !m_scrollView->isDragging()) return;
    // The footer asks on arrival under the wheel, not on a pull.
    if (!m_atTop && m_scrollView->isWheeling()) return;
    setState(pulledDistance() >= kHeight ? State::Pulling : State::Idle);
}

void RefreshView::onStep(QPointF delta)
{
    // didStep follows the scroll it reports, so atEnd sees where the step arrived.
    if (m_atTop || delta.y() <= 0 || !atEnd() || !m_stepArmed) return;
    // A push while a page is out is spent on that page: after a failed page the next turn asks.
    m_stepArmed = false;
    if (!m_exhausted && m_state != State::Refreshing) beginRefreshing();
}

void RefreshView::onEndDragging()
{
    if (m_state == State::Pulling && !m_exhausted) beginRefreshing();
}

void RefreshView::beginRefreshing()
{
    // The exhausted flag is not tested here: the pull and step handlers do that, and a call from
    // code still starts a refresh.
    if (m_state == State::Refreshing || !m_scrollView) return;
    // Set before the offset moves, so that onScroll finds Refreshing and leaves the state alone.
    setState(State::Refreshing);
    EdgeInsets inset = m_scrollView->contentInset();
    if (m_atTop) {
        inset.top += kHeight;
        m_scrollView->setContentInset(inset);
        // setContentInset moves nothing by itself. With no other inset, content at rest at 0 goes
        // to -64 to show the strip; content let go at -100 stays, and the scroll view settles it
        // at -64 afterwards.
        if (!m_scrollView->isDragging() && m_scrollView->contentOffset().y() > -inset.top)
            m_scrollView->setContentOffset(QPointF(m_scrollView->contentOffset().x(), -inset.top));
    } else {
        inset.bottom += kHeight;
        m_scrollView->setContentInset(inset);
    }
    reposition();
    // Copied: the action may replace itself.
    auto action = m_action;
    // Run last, with the inset in place, so that an action calling endRefreshing at once takes
    // back what was added.
    if (action) action();
}

void RefreshView::endRefreshing()
{
    if (m_state != State::Refreshing || !m_scrollView) return;
    // Read afresh, so that an inset changed during the refresh is kept and only the strip's share
    // is removed.
    EdgeInsets inset = m_scrollView->contentInset();
    if (m_atTop) inset.top = std::max<qreal>(0, inset.top - kHeight);
    else inset.bottom = std::max<qreal>(0, inset.bottom - kHeight);
    m_scrollView->setContentInset(inset);
    setState(State::Idle);
    refreshingEnded();
    if (!m_scrollView->isDragging()) {
        const QPointF o = m_scrollView->contentOffset();
        const QPointF lo = m_scrollView->minimumContentOffset(), hi = m_scrollView->maximumContentOffset();
        const QPointF c(o.x(), std::clamp(o.y(), lo.y(), hi.y()));
        // Skipped when the offset is already in range, since setContentOffset would stop a scroll
        // still running.
        if (c != o) m_scrollView->setContentOffset(c);
    }
    reposition();
}

void RefreshView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0 - 90, height() / 2.0);
    if (m_state == State::Refreshing) {
        // A spinner of twelve spokes, the leading one darkest.
        for (int i = 0; i < 12; ++i) {
            QColor col(90, 90, 90);
            // With m_spinStep at 3, spoke 2 gives 11 and full alpha, while spoke 3 gives 0 and
            // alpha 0.15. The added 12 keeps the remainder from going negative.
            col.setAlphaF(0.15 + 0.85 * double((i + 12 - m_spinStep) % 12) / 11.0);
            p.setPen(QPen(col, 2, Qt::SolidLine, Qt::RoundCap));
            const double a = i * M_PI / 6.0;
            p.drawLine(c + QPointF(std::cos(a) * 5, std::sin(a) * 5), c + QPointF(std::cos(a) * 10, std::sin(a) * 10));
        }
        return;
    }
    if (m_exhausted) return;
    // The arrow points the way to pull, and turns once the pull is far enough.
    bool down = m_atTop;
    if (m_state == State::Pulling) down = !down;
    p.setPen(QPen(QColor(120, 120, 120), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // y grows downward, so -1 mirrors the arrow: its tip moves from 12 below the centre to 12
    // above.
    const qreal s = down ? 1 : -1;
    p.drawLine(c + QPointF(0, -12 * s), c + QPointF(0, 12 * s));
    QPainterPath head;
    head.moveTo(c + QPointF(-6, 6 * s));
    head.lineTo(c + QPointF(0, 12 * s));
    head.lineTo(c + QPointF(6, 6 * s));
    p.drawPath(head);
}

}  // namespace platform
