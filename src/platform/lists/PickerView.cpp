#include "platform/lists/PickerView.h"

#include "platform/views/Label.h"
#include "platform/views/Overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace platform {

namespace {
// What one notch of a mouse wheel reports, in eighths of a degree.
constexpr int kWheelNotch = 120;
}  // namespace

PickerView::PickerView(QWidget* parent) : QWidget(parent)
{
    resize(320, 216);
    // A click gives it the keys, so Up and Down turn it instead of scrolling what lies behind.
    setFocusPolicy(Qt::ClickFocus);
}

PickerView::PickerView(const QRectF& frame, QWidget* parent) : PickerView(parent) { setFrame(frame); }

void PickerView::setDataSource(PickerViewDataSource* ds)
{
    m_dataSource = ds;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* d)
{
    m_delegate = d;
    update();
}

int PickerView::numberOfRowsInComponent(int c) const
{
    return c >= 0 && c < int(m_rows.size()) ? m_rows[c] : 0;
}

void PickerView::reloadAllComponents()
{
    const int n = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(*this)) : 0;
    m_rows.assign(n, 0);
    m_selected.resize(n, 0);
    for (int c = 0; c < n; ++c) reloadComponent(c);
    update();
}

void PickerView::reloadComponent(int c)
{
    if (c < 0 || c >= int(m_rows.size()) || !m_dataSource) return;
    m_rows[c] = std::max(0, m_dataSource->numberOfRowsInComponent(*this, c));
    m_selected[c] = std::clamp(m_selected[c], 0, std::max(0, m_rows[c] - 1));
    update();
}

void PickerView::selectRow(int row, int c, bool)
{
    if (c < 0 || c >= int(m_rows.size())) return;
    m_selected[c] = std::clamp(row, 0, std::max(0, m_rows[c] - 1));
    update();
}

int PickerView::selectedRowInComponent(int c) const
{
    if (c < 0 || c >= int(m_rows.size()) || m_rows[c] == 0) return -1;
    return m_selected[c];
}

qreal PickerView::rowHeight(int c) const
{
    auto* self = const_cast<PickerView*>(this);
    return m_delegate ? std::max<qreal>(1, m_delegate->rowHeightForComponent(*self, c)) : 32;
}

QRectF PickerView::rectForComponent(int c) const
{
    const int n = int(m_rows.size());
    if (c < 0 || c >= n) return {};
    auto* self = const_cast<PickerView*>(this);
    std::vector<qreal> widths(n, -1);
    qreal fixed = 0;
    int flexible = 0;
    for (int i = 0; i < n; ++i) {
        widths[i] = m_delegate ? m_delegate->widthForComponent(*self, i) : -1;
        if (widths[i] >= 0) fixed += widths[i];
        else ++flexible;
    }
    const qreal share = flexible ? std::max<qreal>(0, width() - fixed) / flexible : 0;
    qreal x = flexible ? 0 : (width() - fixed) / 2;
    for (int i = 0; i < c; ++i) x += widths[i] >= 0 ? widths[i] : share;
    return QRectF(x, 0, widths[c] >= 0 ? widths[c] : share, height());
}

QRectF PickerView::rectForRow(int row, int c) const
{
    const QRectF col = rectForComponent(c);
    if (col.isNull() || row < 0 || row >= m_rows[c]) return {};
    const qreal h = rowHeight(c);
    const qreal y = height() / 2.0 - h / 2 + (row - m_selected[c]) * h;
    const QRectF r(col.x(), y, col.width(), h);
    return r.intersects(QRectF(rect())) ? r : QRectF();
}

int PickerView::componentAt(qreal x) const
{
    for (int c = 0; c < int(m_rows.size()); ++c) {
        const QRectF r = rectForComponent(c);
        if (x >= r.left() && x < r.right()) return c;
    }
    return -1;
}

void PickerView::choose(int c, int row)
{
    row = std::clamp(row, 0, std::max(0, m_rows[c] - 1));
    const bool changed = row != m_selected[c];
    m_selected[c] = row;
    update();
    if (changed && m_delegate) m_delegate->didSelectRow(*this, row, c);
}

void PickerView::mousePressEvent(QMouseEvent* e)
{
    // Only the primary button turns a column; the others stop here and do nothing.
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    m_dragComponent = componentAt(e->position().x());
    if (m_dragComponent < 0) return;
    m_keyComponent = m_dragComponent;
    m_dragStartRow = m_selected[m_dragComponent];
    m_pressY = e->position().y();
    m_moved = false;
}

void PickerView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragComponent < 0 || !(e->buttons() & Qt::LeftButton)) return;
    const qreal dy = e->position().y() - m_pressY;
    if (std::abs(dy) > 4) m_moved = true;
    if (!m_moved) return;
    const int row = m_dragStartRow - int(std::lround(dy / rowHeight(m_dragComponent)));
    m_selected[m_dragComponent] = std::clamp(row, 0, std::max(0, m_rows[m_dragComponent] - 1));
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int c = m_dragComponent;
    m_dragComponent = -1;
    if (c < 0) return;
    if (m_moved) {
        const int row = m_selected[c];
        m_selected[c] = m_dragStartRow;
        choose(c, row);
        return;
    }
    // A tap on a row above or below the band turns it to the centre.
    const qreal h = rowHeight(c);
    const int offset = int(std::floor((e->position().y() - (height() / 2.0 - h / 2)) / h));
    choose(c, m_selected[c] + offset);
}

void PickerView::wheelEvent(QWheelEvent* e)
{
    const QPoint turn = e->angleDelta();
    const int c = componentAt(e->position().x());
    // A sideways turn (a touchpad swiped to the side) leaves the value alone.
    if (c < 0 || std::abs(turn.x()) > std::abs(turn.y())) {
        e->ignore();
        return;
    }
    e->accept();
    // A mouse notch (120) is one row, however many notches one event carries; a touchpad's small
    // steps add up to a row. A turn over another column or back the other way starts afresh.
    if (c != m_wheelComponent || (m_wheelRest > 0) != (turn.y() > 0)) m_wheelRest = 0;
    m_wheelComponent = c;
    m_keyComponent = c;
    m_wheelRest += turn.y();
    const int rows = m_wheelRest / kWheelNotch;
    m_wheelRest -= rows * kWheelNotch;
    // Turning the wheel away from the person (up) brings the earlier rows.
    if (rows != 0) choose(c, m_selected[c] - rows);
}

void PickerView::keyPressEvent(QKeyEvent* e)
{
    const int n = int(m_rows.size());
    if (n == 0) return QWidget::keyPressEvent(e);
    m_keyComponent = std::clamp(m_keyComponent, 0, n - 1);
    const int c = m_keyComponent;
    // A page is as many rows as the column shows.
    const int page = std::max(1, int(height() / rowHeight(c)));
    const auto turn = [&](RowKey key) { choose(c, rowAfter(key, m_selected[c], m_rows[c], page)); };
    switch (e->key()) {
    case Qt::Key_Up: turn(RowKey::Previous); break;
    case Qt::Key_Down: turn(RowKey::Next); break;
    case Qt::Key_PageUp: turn(RowKey::PageBack); break;
    case Qt::Key_PageDown: turn(RowKey::PageOn); break;
    case Qt::Key_Home: turn(RowKey::First); break;
    case Qt::Key_End: turn(RowKey::Last); break;
    case Qt::Key_Left: m_keyComponent = std::max(0, m_keyComponent - 1); update(); break;
    case Qt::Key_Right: m_keyComponent = std::min(n - 1, m_keyComponent + 1); update(); break;
    default: return QWidget::keyPressEvent(e);
    }
    e->accept();
}

void PickerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // With the keys, the column they turn shows a light band.
    if (hasFocus() && m_keyComponent >= 0 && m_keyComponent < int(m_rows.size())) {
        const QRectF col = rectForComponent(m_keyComponent);
        const qreal h = rowHeight(m_keyComponent);
        p.fillRect(QRectF(col.x(), height() / 2.0 - h / 2, col.width(), h), QColor(0, 122, 255, 28));
    }
    for (int c = 0; c < int(m_rows.size()); ++c) {
        const qreal h = rowHeight(c);
        const int around = int(height() / h / 2) + 1;
        for (int row = std::max(0, m_selected[c] - around); row <= std::min(m_rows[c] - 1, m_selected[c] + around); ++row) {
            const QRectF r = rectForRow(row, c);
            if (r.isNull()) continue;
            const bool chosen = row == m_selected[c];
            p.setFont(Label::systemFont(chosen ? 20 : 17));
            p.setPen(chosen ? QColor(Qt::black) : QColor(160, 160, 160));
            const QString title = m_delegate ? m_delegate->titleForRow(*this, row, c) : QString();
            p.drawText(r, Qt::AlignCenter, title);
        }
    }
    if (m_indicator) {
        const qreal h = m_rows.empty() ? 32 : rowHeight(0);
        p.setPen(QPen(QColor(200, 199, 204), 0.5));
        p.drawLine(QPointF(0, height() / 2.0 - h / 2), QPointF(width(), height() / 2.0 - h / 2));
        p.drawLine(QPointF(0, height() / 2.0 + h / 2), QPointF(width(), height() / 2.0 + h / 2));
    }
}

}  // namespace platform
