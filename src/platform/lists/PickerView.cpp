#include "platform/lists/PickerView.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/lists/Fling.h"
#include "platform/views/Animation.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

// Named, not anonymous: the unity build puts other files' constants of these names (the scroll
// view's drag threshold, the animations' frame) beside these.
namespace pickerwheel {
// What one notch of a mouse wheel reports, in eighths of a degree.
constexpr int kWheelNotch = 120;
constexpr qreal kDragThreshold = 4;     // points a press moves before it drags the column
constexpr double kFrameSeconds = 1.0 / 60.0;

// Over rows that are views of the delegate's own (which the picker cannot grey), the part of each
// column outside the band is veiled in white, so the band's row stands out as a drawn title does.
class Veil : public QWidget {
public:
    explicit Veil(PickerView* picker) : QWidget(picker), m_picker(picker)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor veil(255, 255, 255, 150);
        for (int c = 0; c < m_picker->numberOfComponents(); ++c) {
            const int row = m_picker->selectedRowInComponent(c);
            if (row < 0 || !m_picker->viewForRow(row, c)) continue;
            const QRectF col = m_picker->rectForComponent(c);
            const QRectF band = m_picker->bandRect(c);
            p.fillRect(QRectF(col.left(), 0, col.width(), band.top()), veil);
            p.fillRect(QRectF(col.left(), band.bottom(), col.width(), height() - band.bottom()), veil);
        }
    }

private:
    PickerView* m_picker;
};
}  // namespace pickerwheel


PickerView::PickerView(QWidget* parent) : QWidget(parent)
{
    resize(320, 216);
    // A click gives it the keys, so Up and Down turn it instead of scrolling what lies behind.
    setFocusPolicy(Qt::ClickFocus);
    m_veil = new pickerwheel::Veil(this);
    m_veil->setGeometry(rect());
}

PickerView::PickerView(const QRectF& frame, QWidget* parent) : PickerView(parent) { setFrame(frame); }

PickerView::~PickerView()
{
    if (m_frames) m_frames->invalidate();
}

void PickerView::setDataSource(PickerViewDataSource* ds)
{
    m_dataSource = ds;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* d)
{
    m_delegate = d;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        releaseRowViews(c);
        layoutRowViews(c);
    }
    update();
}

int PickerView::numberOfRowsInComponent(int c) const { return valid(c) ? m_columns[c].rows : 0; }

void PickerView::reloadAllComponents()
{
    const int n = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(*this)) : 0;
    for (int c = n; c < int(m_columns.size()); ++c) {
        releaseRowViews(c);
        for (auto& w : m_columns[c].spare) delete w.data();
    }
    if (m_drag.component >= n) m_drag = {};
    m_columns.resize(n);
    for (int c = 0; c < n; ++c) reloadComponent(c);
    update();
}

void PickerView::reloadComponent(int c)
{
    if (!valid(c) || !m_dataSource) return;
    Column& col = m_columns[c];
    col.rows = std::max(0, m_dataSource->numberOfRowsInComponent(*this, c));
    const int last = std::max(0, col.rows - 1);
    col.told = std::clamp(col.told, 0, last);
    col.to = std::clamp(col.to, 0, last);
    col.position = std::clamp<qreal>(col.position, 0, last);
    releaseRowViews(c);
    layoutRowViews(c);
    update();
}

void PickerView::selectRow(int row, int c, bool)
{
    if (!valid(c)) return;
    halt(c);
    Column& col = m_columns[c];
    row = std::clamp(row, 0, std::max(0, col.rows - 1));
    col.told = row;
    setPosition(c, row);
}

int PickerView::bandRow(int c) const
{
    if (!valid(c) || m_columns[c].rows == 0) return -1;
    return std::clamp(int(std::lround(m_columns[c].position)), 0, m_columns[c].rows - 1);
}

int PickerView::selectedRowInComponent(int c) const { return bandRow(c); }

bool PickerView::isTurning() const
{
    if (m_drag.component >= 0) return true;
    return std::any_of(m_columns.begin(), m_columns.end(), [](const Column& col) { return col.settling; });
}

void PickerView::endTurning()
{
    // Every column's band row is taken before any is told: a delegate that sets the other columns
    // on hearing of one (a date's day after its month) must not undo what their bands show.
    std::vector<int> rows(m_columns.size(), -1);
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (m_drag.component == c || m_columns[c].settling) rows[c] = bandRow(c);
    for (int c = 0; c < int(rows.size()) && c < int(m_columns.size()); ++c)
        if (rows[c] >= 0) restOn(c, rows[c]);
}

void PickerView::halt(int c)
{
    if (!valid(c)) return;
    if (m_drag.component == c) m_drag = {};
    Column& col = m_columns[c];
    col.settling = false;
    if (col.rows > 0) setPosition(c, bandRow(c));
}

void PickerView::restOn(int c, int row)
{
    if (!valid(c) || m_columns[c].rows == 0) return;
    halt(c);
    Column& col = m_columns[c];
    row = std::clamp(row, 0, col.rows - 1);
    setPosition(c, row);
    if (row == col.told) return;
    col.told = row;
    if (m_delegate) m_delegate->didSelectRow(*this, row, c);
}

void PickerView::settleTo(int c, int row)
{
    if (!valid(c) || m_columns[c].rows == 0) return;
    Column& col = m_columns[c];
    row = std::clamp(row, 0, col.rows - 1);
    const qreal distance = std::abs(col.position - row);
    if (Animation::isInstant() || distance < 1e-3) {
        restOn(c, row);
        return;
    }
    col.settling = true;
    col.from = col.position;
    col.to = row;
    col.startMs = Clock::current().nowMs();
    col.durationMs = std::clamp(200 + 60 * distance, 200.0, 900.0);
    if (!m_frames || !m_frames->isValid()) {
        QPointer<PickerView> self = this;
        m_frames = Timer::scheduled(pickerwheel::kFrameSeconds, true, [self](Timer&) {
            if (self) self->stepSettles();
        });
    }
}

void PickerView::stepSettles()
{
    const qint64 now = Clock::current().nowMs();
    bool moving = false;
    // Telling the delegate may reload or set columns: the list is read afresh at each step.
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = m_columns[c];
        if (!col.settling) continue;
        const qreal progress = std::clamp((now - col.startMs) / std::max<qreal>(1, col.durationMs), 0.0, 1.0);
        if (progress >= 1) {
            restOn(c, col.to);
            continue;
        }
        // Fast at first, gently onto the row.
        const qreal eased = 1 - std::pow(1 - progress, 3);
        setPosition(c, col.from + (col.to - col.from) * eased);
        moving = true;
    }
    if (!moving && m_frames) {
        m_frames->invalidate();
        m_frames.reset();
    }
}

void PickerView::setPosition(int c, qreal position)
{
    if (!valid(c)) return;
    m_columns[c].position = position;
    layoutRowViews(c);
    update();
    if (m_veil) m_veil->update();
    // Another row in the band is another choice, however the column got there.
    const int band = bandRow(c);
    if (band != m_columns[c].heard) {
        m_columns[c].heard = band;
        if (isVisible()) ControlAccessibility::tellWheelTurned(this, c);
    }
}

QString PickerView::titleForRow(int row, int c) const
{
    if (!valid(c) || row < 0 || row >= m_columns[c].rows || !m_delegate) return {};
    return m_delegate->titleForRow(*const_cast<PickerView*>(this), row, c);
}

QString PickerView::nameForComponent(int c) const
{
    if (!valid(c) || !m_delegate) return {};
    return m_delegate->nameForComponent(*const_cast<PickerView*>(this), c);
}

qreal PickerView::rowHeight(int c) const
{
    auto* self = const_cast<PickerView*>(this);
    return m_delegate ? std::max<qreal>(1, m_delegate->rowHeightForComponent(*self, c)) : 32;
}

QRectF PickerView::rectForComponent(int c) const
{
    const int n = int(m_columns.size());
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

QRectF PickerView::bandRect(int c) const
{
    const QRectF col = rectForComponent(c);
    if (col.isNull()) return {};
    const qreal h = rowHeight(c);
    return QRectF(col.x(), height() / 2.0 - h / 2, col.width(), h);
}

QRectF PickerView::rectForRow(int row, int c) const
{
    const QRectF col = rectForComponent(c);
    if (col.isNull() || row < 0 || row >= m_columns[c].rows) return {};
    const qreal h = rowHeight(c);
    const qreal y = height() / 2.0 - h / 2 + (row - m_columns[c].position) * h;
    const QRectF r(col.x(), y, col.width(), h);
    return r.intersects(QRectF(rect())) ? r : QRectF();
}

QWidget* PickerView::viewForRow(int row, int c) const
{
    if (!valid(c)) return nullptr;
    const auto it = m_columns[c].views.find(row);
    return it == m_columns[c].views.end() ? nullptr : it->second.data();
}

void PickerView::releaseRowViews(int c)
{
    if (!valid(c)) return;
    Column& col = m_columns[c];
    for (auto& [row, view] : col.views) {
        if (!view) continue;
        view->hide();
        col.spare.push_back(view);
    }
    col.views.clear();
}

void PickerView::layoutRowViews(int c)
{
    if (!valid(c) || !m_delegate) return;
    Column& col = m_columns[c];
    std::erase_if(col.spare, [](const QPointer<QWidget>& w) { return !w; });
    // The rows in sight, and one more each way so a drag brings none in blank.
    const qreal h = rowHeight(c);
    const qreal reach = height() / 2.0 / h + 1;
    const int first = std::max(0, int(std::floor(col.position - reach)));
    const int last = std::min(col.rows - 1, int(std::ceil(col.position + reach)));
    for (auto it = col.views.begin(); it != col.views.end();) {
        if (it->second && it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        if (it->second) {
            it->second->hide();
            col.spare.push_back(it->second);
        }
        it = col.views.erase(it);
    }
    const QRectF column = rectForComponent(c);
    bool added = false;
    for (int row = first; row <= last; ++row) {
        const QRectF r(column.x(), height() / 2.0 - h / 2 + (row - col.position) * h, column.width(), h);
        QWidget* view = viewForRow(row, c);
        if (!view) {
            QWidget* reuse = nullptr;
            if (!col.spare.empty()) {
                reuse = col.spare.back();
                col.spare.pop_back();
            }
            view = m_delegate->viewForRow(*this, row, c, reuse);
            if (reuse && reuse != view) col.spare.push_back(reuse);
            if (!view) continue;
            if (view->parentWidget() != this) view->setParent(this);
            // Presses, drags and the wheel turn the column, whatever the row's view is.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            col.views[row] = view;
            added = true;
        }
        view->setGeometry(r.toRect());
        view->show();
    }
    if (added && m_veil) m_veil->raise();
}

int PickerView::componentAt(qreal x) const
{
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const QRectF r = rectForComponent(c);
        if (x >= r.left() && x < r.right()) return c;
    }
    return -1;
}

void PickerView::resizeEvent(QResizeEvent*)
{
    if (m_veil) m_veil->setGeometry(rect());
    for (int c = 0; c < int(m_columns.size()); ++c) layoutRowViews(c);
}

void PickerView::mousePressEvent(QMouseEvent* e)
{
    // Only the primary button turns a column; the others stop here and do nothing.
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // A drag whose release never came (the window lost the mouse) ends where it stands.
    if (m_drag.component >= 0) restOn(m_drag.component, bandRow(m_drag.component));
    const int c = componentAt(e->position().x());
    if (c < 0 || m_columns[c].rows == 0) return;
    m_keyComponent = c;
    Column& col = m_columns[c];
    // A press on a moving column holds it where it is, as a finger on a spinning wheel does.
    const bool moving = col.settling;
    col.settling = false;
    m_drag = Drag{};
    m_drag.component = c;
    m_drag.startPosition = col.position;
    m_drag.pressY = m_drag.lastY = e->position().y();
    m_drag.lastTime = e->timestamp();
    m_drag.stoppedMotion = moving;
}

void PickerView::mouseMoveEvent(QMouseEvent* e)
{
    const int c = m_drag.component;
    if (!valid(c) || !(e->buttons() & Qt::LeftButton)) return;
    const qreal y = e->position().y();
    const qreal dy = y - m_drag.pressY;
    if (!m_drag.moved && std::abs(dy) <= pickerwheel::kDragThreshold) return;
    m_drag.moved = true;
    const qint64 dt = std::max<qint64>(1, qint64(e->timestamp()) - qint64(m_drag.lastTime));
    m_drag.velocity = -(y - m_drag.lastY) / double(dt);
    m_drag.lastY = y;
    m_drag.lastTime = e->timestamp();
    const qreal last = std::max(0, m_columns[c].rows - 1);
    setPosition(c, std::clamp(m_drag.startPosition - dy / rowHeight(c), 0.0, last));
}

void PickerView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const Drag d = m_drag;
    m_drag = {};
    const int c = d.component;
    if (!valid(c)) return;
    Column& col = m_columns[c];
    const qreal h = rowHeight(c);
    if (d.moved) {
        // Let go while still moving, it runs on as far as its speed carries it; then, as when let
        // go at rest, it settles on the row nearest the band.
        const bool recent = qint64(e->timestamp()) - qint64(d.lastTime) <= fling::kWindow;
        qreal v = recent ? d.velocity : 0;
        if (std::abs(v) < fling::kVelocity) v = 0;
        v = std::clamp(v, -fling::kFastest, fling::kFastest);
        settleTo(c, int(std::lround(col.position + v * fling::kTime / h)));
        return;
    }
    // A press that stopped a moving column only stops it, on the row nearest the band.
    if (d.stoppedMotion) {
        settleTo(c, bandRow(c));
        return;
    }
    // A click on a row above or below the band turns it into the band.
    const int offset = int(std::floor((e->position().y() - (height() / 2.0 - h / 2)) / h));
    settleTo(c, bandRow(c) + offset);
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
    // A mouse notch (120) is one row, so an event carrying several notches turns as many rows; a
    // touchpad's small steps add up to a row. A turn over another column or back the other way
    // starts afresh.
    if (c != m_wheelComponent || (m_wheelRest > 0) != (turn.y() > 0)) m_wheelRest = 0;
    m_wheelComponent = c;
    m_keyComponent = c;
    m_wheelRest += turn.y();
    const int rows = m_wheelRest / pickerwheel::kWheelNotch;
    m_wheelRest -= rows * pickerwheel::kWheelNotch;
    // A turn while the column moves counts from the row in its band. Turning the wheel away
    // from the person (up) brings the earlier rows.
    restOn(c, bandRow(c) - rows);
}

void PickerView::keyPressEvent(QKeyEvent* e)
{
    const int n = int(m_columns.size());
    if (n == 0) return QWidget::keyPressEvent(e);
    m_keyComponent = std::clamp(m_keyComponent, 0, n - 1);
    const int c = m_keyComponent;
    // A page is as many rows as the column shows.
    const int page = std::max(1, int(height() / rowHeight(c)));
    const auto turn = [&](RowKey key) { restOn(c, rowAfter(key, bandRow(c), m_columns[c].rows, page)); };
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
    if (m_bandColor.isValid() && !m_columns.empty()) {
        const qreal h = rowHeight(0);
        p.fillRect(QRectF(0, height() / 2.0 - h / 2, width(), h), m_bandColor);
    }
    // With the keys, the column they turn shows a light band; only while the keys' marks show,
    // so a picker opened or turned by a click or a touch shows none.
    if (hasFocus() && keysMarksShown() && valid(m_keyComponent)) p.fillRect(bandRect(m_keyComponent), QColor(0, 122, 255, 28));
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const Column& col = m_columns[c];
        const qreal h = rowHeight(c);
        const int chosen = bandRow(c);
        const int around = int(height() / h / 2) + 1;
        const int centre = int(std::lround(col.position));
        for (int row = std::max(0, centre - around); row <= std::min(col.rows - 1, centre + around); ++row) {
            if (viewForRow(row, c)) continue;
            const QRectF r = rectForRow(row, c);
            if (r.isNull()) continue;
            p.setFont(Label::systemFont(row == chosen ? 20 : 17));
            p.setPen(row == chosen ? QColor(Qt::black) : QColor(160, 160, 160));
            const QString title = m_delegate ? m_delegate->titleForRow(*this, row, c) : QString();
            p.drawText(r, Qt::AlignCenter, title);
        }
    }
    if (m_indicator) {
        const qreal h = m_columns.empty() ? 32 : rowHeight(0);
        p.setPen(QPen(QColor(200, 199, 204), 0.5));
        p.drawLine(QPointF(0, height() / 2.0 - h / 2), QPointF(width(), height() / 2.0 - h / 2));
        p.drawLine(QPointF(0, height() / 2.0 + h / 2), QPointF(width(), height() / 2.0 + h / 2));
    }
}

}  // namespace platform
