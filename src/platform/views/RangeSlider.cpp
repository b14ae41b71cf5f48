#include "platform/views/RangeSlider.h"
#include "platform/views/OwnKeys.h"

#include "platform/views/ControlAccessibility.h"

#include "platform/lists/ScrollView.h"
#include "platform/views/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace platform {

// A handle's stop: takes the keys for its handle and shows their mark around it; a press goes
// on to the slider under it, which drags the handle.
class RangeSlider::HandleStop : public QWidget {
public:
    HandleStop(RangeSlider* slider, int which) : QWidget(slider), m_slider(slider), m_which(which)
    {
        setFocusPolicy(Qt::TabFocus);
        setProperty(kKeepsItsKeys, true);
        setObjectName(which == 0 ? QStringLiteral("lowerHandle") : QStringLiteral("upperHandle"));
    }

protected:
    // Handles close together overlap: the one with the keys lies over the other, so that its ring
    // shows whole.
    void focusInEvent(QFocusEvent* e) override
    {
        m_slider->bringToFront(m_which);
        QWidget::focusInEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_slider->handleKey(m_which, e->key()))
            return e->accept();
        QWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!showsFocusMark(this)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintFocusMark(p, QRectF(rect()), height() / 2.0);
    }

private:
    RangeSlider* m_slider;
    int m_which;
};

RangeSlider::RangeSlider(QWidget* parent) : QWidget(parent)
{
    // Its handles are plain widgets: they are heard through the controls' interfaces.
    ControlAccessibility::install();
    m_lowerStop = new HandleStop(this, 0);
    m_upperStop = new HandleStop(this, 1);
    resize(200, 34);
    placeStops();
}

RangeSlider::RangeSlider(const QRectF& frame, QWidget* parent) : RangeSlider(parent) { setFrame(frame); }

void RangeSlider::setMinimumValue(double v)
{
    m_min = v;
    if (m_max < m_min) m_max = m_min;
    m_lower = std::clamp(m_lower, m_min, m_max);
    m_upper = std::clamp(m_upper, m_min, m_max);
    placeStops();
    update();
}

void RangeSlider::setMaximumValue(double v)
{
    m_max = std::max(v, m_min);
    m_lower = std::clamp(m_lower, m_min, m_max);
    m_upper = std::clamp(m_upper, m_min, m_max);
    placeStops();
    update();
}

void RangeSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStops();
}

void RangeSlider::setLowerHandleImageNormal(const QImage& image)
{
    m_lowerHandle = image;
    placeStops();
    update();
}

void RangeSlider::placeStops()
{
    if (!m_lowerStop || !m_upperStop) return;
    const QSizeF hs = handleSize();
    // A little larger than the handle, so that the mark rings it rather than covering it.
    const QSize size(int(std::ceil(hs.width())) + 2 * kStopMargin, int(std::ceil(hs.height())) + 2 * kStopMargin);
    for (auto [stop, c] : {std::pair{m_lowerStop, lowerCenter()}, std::pair{m_upperStop, upperCenter()}}) {
        stop->setGeometry(QRect(QPoint(int(std::lround(c.x() - size.width() / 2.0)), int(std::lround(c.y() - size.height() / 2.0))), size));
        stop->update();
    }
}

void RangeSlider::bringToFront(int which)
{
    handleStop(which)->raise();
    if (m_front == which) return;
    m_front = which;
    update();
    emit frontHandleChanged();
}

double RangeSlider::keyStep() const { return m_step > 0 ? m_step : (m_max - m_min) / 100.0; }

bool RangeSlider::handleKey(int which, int key)
{
    const double step = keyStep();
    const double now = which == 0 ? m_lower : m_upper;
    double to = now;
    switch (key) {
    case Qt::Key_Left: to = now - step; break;
    case Qt::Key_Right: to = now + step; break;
    case Qt::Key_PageDown: to = now - 10 * step; break;
    case Qt::Key_PageUp: to = now + 10 * step; break;
    case Qt::Key_Home: to = m_min; break;
    case Qt::Key_End: to = m_max; break;
    default: return false;
    }
    // The range rule stops a handle at the other one, as a drag is stopped there.
    if (which == 0) applyLower(to, m_step > 0);
    else applyUpper(to, m_step > 0);
    if ((which == 0 ? m_lower : m_upper) != now) notify(which);
    return true;
}

void RangeSlider::setUpperHandleImageNormal(const QImage& image)
{
    m_upperHandle = image;
    update();
}

double RangeSlider::snapped(double v) const
{
    if (m_step <= 0) return v;
    return std::clamp(m_min + std::round((v - m_min) / m_step) * m_step, m_min, m_max);
}

void RangeSlider::applyLower(double v, bool snap)
{
    if (snap) v = snapped(v);
    v = std::clamp(v, m_min, m_max);
    // The lower handle stops minimumRange short of the upper one.
    v = std::min(v, m_upper - m_minimumRange);
    m_lower = std::max(v, m_min);
    placeStops();
    update();
}

void RangeSlider::applyUpper(double v, bool snap)
{
    if (snap) v = snapped(v);
    v = std::clamp(v, m_min, m_max);
    v = std::max(v, m_lower + m_minimumRange);
    m_upper = std::min(v, m_max);
    placeStops();
    update();
}

void RangeSlider::setLowerValue(double v, bool) { applyLower(v, m_step > 0); }
void RangeSlider::setUpperValue(double v, bool) { applyUpper(v, m_step > 0); }

void RangeSlider::setLowerValue(double lower, double upper, bool)
{
    // Upper first when moving up, so the range rule does not clip the new lower value.
    if (upper >= m_upper) {
        applyUpper(upper, m_step > 0);
        applyLower(lower, m_step > 0);
    } else {
        applyLower(lower, m_step > 0);
        applyUpper(upper, m_step > 0);
    }
}

QSizeF RangeSlider::handleSize() const
{
    if (!m_lowerHandle.isNull()) return m_lowerHandle.deviceIndependentSize();
    return QSizeF(28, 28);
}

// A handle's stop is a little larger than the handle (its ring goes round it): the handles stop
// that far short of the slider's ends, so that the ring shows whole at either end.
qreal RangeSlider::trackInset() const { return handleSize().width() / 2 + kStopMargin; }

qreal RangeSlider::xForValue(double v) const
{
    const qreal inset = trackInset();
    const qreal span = std::max<qreal>(1, width() - 2 * inset);
    const double range = m_max - m_min;
    return inset + (range > 0 ? (v - m_min) / range : 0) * span;
}

double RangeSlider::valueForX(qreal x) const
{
    const qreal inset = trackInset();
    const qreal span = std::max<qreal>(1, width() - 2 * inset);
    return m_min + std::clamp((x - inset) / span, 0.0, 1.0) * (m_max - m_min);
}

QPointF RangeSlider::lowerCenter() const { return QPointF(xForValue(m_lower), height() / 2.0); }
QPointF RangeSlider::upperCenter() const { return QPointF(xForValue(m_upper), height() / 2.0); }

void RangeSlider::notify(int which)
{
    // The handle moved is a slider of its own to a screen reader; the slider's two values changed.
    ControlAccessibility::tellValue(handleStop(which));
    ControlAccessibility::tellValue(this);
    emit valueChanged();
    auto targets = m_targets;
    for (auto& t : targets)
        if (t) t();
}

void RangeSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
    const qreal x = e->position().x();
    const qreal dl = std::abs(x - lowerCenter().x()), du = std::abs(x - upperCenter().x());
    const qreal reach = handleSize().width();
    m_tracking = 0;
    if (std::min(dl, du) > reach) {
        e->ignore();
        return;
    }
    // When the handles overlap, the side the touch is on decides.
    if (dl < du || (dl == du && x < lowerCenter().x())) m_tracking = 1;
    else m_tracking = 2;
    bringToFront(m_tracking - 1);
    m_grabOffset = x - (m_tracking == 1 ? lowerCenter().x() : upperCenter().x());
    e->accept();
    update();
}

void RangeSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_tracking) return;
    const double v = valueForX(e->position().x() - m_grabOffset);
    const double before = m_tracking == 1 ? m_lower : m_upper;
    if (m_tracking == 1) applyLower(v, m_stepContinuously);
    else applyUpper(v, m_stepContinuously);
    if ((m_tracking == 1 ? m_lower : m_upper) != before) notify(m_tracking - 1);
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_tracking || e->button() != Qt::LeftButton) return;
    const int which = m_tracking;
    m_tracking = 0;
    if (m_step > 0 && !m_stepContinuously) {
        const double before = which == 1 ? m_lower : m_upper;
        if (which == 1) applyLower(m_lower, true);
        else applyUpper(m_upper, true);
        if ((which == 1 ? m_lower : m_upper) != before) notify(which - 1);
    }
    update();
}

void RangeSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF hs = handleSize();
    const qreal cy = height() / 2.0;
    const QRectF track(trackInset(), cy - 1, width() - 2 * trackInset(), 2);
    if (!m_trackBackground.isNull()) p.drawImage(track.adjusted(0, -1, 0, 1), m_trackBackground);
    else p.fillRect(track, QColor(200, 200, 200));
    const QRectF between(lowerCenter().x(), track.y(), upperCenter().x() - lowerCenter().x(), track.height());
    if (!m_trackImage.isNull()) p.drawImage(between.adjusted(0, -1, 0, 1), m_trackImage);
    else p.fillRect(between, QColor(255, 80, 80));
    auto drawHandle = [&](const QPointF& c, const QImage& normal, const QImage& hi, bool tracking) {
        const QImage& img = tracking && !hi.isNull() ? hi : normal;
        const QRectF r(c.x() - hs.width() / 2, c.y() - hs.height() / 2, hs.width(), hs.height());
        if (!img.isNull()) {
            p.drawImage(r, img);
            return;
        }
        p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
        p.setBrush(tracking ? QColor(240, 240, 240) : QColor(Qt::white));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    };
    auto drawLower = [&] { drawHandle(lowerCenter(), m_lowerHandle, m_lowerHandleHi, m_tracking == 1); };
    auto drawUpper = [&] {
        drawHandle(upperCenter(), m_upperHandle.isNull() ? m_lowerHandle : m_upperHandle,
                   m_upperHandleHi.isNull() ? m_lowerHandleHi : m_upperHandleHi, m_tracking == 2);
    };
    // The front handle last, over the other where they meet.
    if (m_front == 0) drawUpper(), drawLower();
    else drawLower(), drawUpper();
}

}  // namespace platform
