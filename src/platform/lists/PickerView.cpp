#include "platform/lists/PickerView.h"

#include "platform/views/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace platform {

PickerView::PickerView(QWidget* parent) : QWidget(parent) { resize(320, 216); }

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
    m_dragComponent = componentAt(e->position().x());
    if (m_dragComponent < 0) return;
    m_dragStartRow = m_selected[m_dragComponent];
    m_pressY = e->position().y();
    m_moved = false;
    e->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragComponent < 0) return;
    const qreal dy = e->position().y() - m_pressY;
    if (std::abs(dy) > 4) m_moved = true;
    if (!m_moved) return;
    const int row = m_dragStartRow - int(std::lround(dy / rowHeight(m_dragComponent)));
    m_selected[m_dragComponent] = std::clamp(row, 0, std::max(0, m_rows[m_dragComponent] - 1));
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* e)
{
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
    const int c = componentAt(e->position().x());
    if (c < 0) return;
    choose(c, m_selected[c] + (e->angleDelta().y() > 0 ? -1 : 1));
}

void PickerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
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
