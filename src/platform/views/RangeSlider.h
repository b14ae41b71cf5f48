#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

// A slider with two handles over one track: a lower and an upper value between the minimum and
// the maximum, kept at least minimumRange apart and, when a step is set, on whole steps.
// Dragging a handle sends value-changed as it moves.
//
// Each handle is a stop of the keys of its own (a child laid over it, which a press passes
// through): Left/Right move it a step, Page Up/Page Down ten steps, Home/End to as far as it goes,
// each sending value-changed as a drag does.
class RangeSlider : public QWidget {
    Q_OBJECT
public:
    explicit RangeSlider(QWidget* parent = nullptr);
    RangeSlider(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }

    void setMinimumValue(double v);
    void setMaximumValue(double v);
    double minimumValue() const { return m_min; }
    double maximumValue() const { return m_max; }
    void setMinimumRange(double v) { m_minimumRange = std::max(0.0, v); }
    double minimumRange() const { return m_minimumRange; }
    // 0: no steps. Continuous: values snap while dragging, else when the handle is let go.
    void setStepValue(double v) { m_step = std::max(0.0, v); }
    double stepValue() const { return m_step; }
    void setStepValueContinuously(bool on) { m_stepContinuously = on; }
    bool stepValueContinuously() const { return m_stepContinuously; }

    double lowerValue() const { return m_lower; }
    double upperValue() const { return m_upper; }
    void setLowerValue(double v, bool animated = false);
    void setUpperValue(double v, bool animated = false);
    void setLowerValue(double lower, double upper, bool animated);

    // Own artwork; defaults are drawn when unset.
    void setTrackImage(const QImage& image) { m_trackImage = image; update(); }
    void setTrackBackgroundImage(const QImage& image) { m_trackBackground = image; update(); }
    void setLowerHandleImageNormal(const QImage& image);
    void setLowerHandleImageHighlighted(const QImage& image) { m_lowerHandleHi = image; update(); }
    void setUpperHandleImageNormal(const QImage& image);
    void setUpperHandleImageHighlighted(const QImage& image) { m_upperHandleHi = image; update(); }

    // Handle centres in the slider's coordinates.
    QPointF lowerCenter() const;
    QPointF upperCenter() const;
    bool isLowerHandleTracking() const { return m_tracking == 1; }
    bool isUpperHandleTracking() const { return m_tracking == 2; }

    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

    // The stops the keys reach the handles by: 0 the lower, 1 the upper.
    QWidget* handleStop(int which) const { return which == 0 ? m_lowerStop : m_upperStop; }
    // How far one key moves a handle: the step, or a hundredth of the range without one.
    double keyStep() const;
    // The handle drawn over the other where they meet: the one the keys or a finger took last
    // (0 the lower, 1 the upper). What rides on the handles (their values) lies the same way.
    int frontHandle() const { return m_front; }

signals:
    void valueChanged();
    void frontHandleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class HandleStop;
    friend class HandleStop;
    QSizeF handleSize() const;
    static constexpr int kStopMargin = 3;
    qreal trackInset() const;
    void placeStops();
    // A key on a handle's stop: whether it moved it (or was one of the handle's keys).
    bool handleKey(int which, int key);
    qreal xForValue(double v) const;
    double valueForX(qreal x) const;
    double snapped(double v) const;
    void applyLower(double v, bool snap);
    void applyUpper(double v, bool snap);
    // Tells of a handle moved: 0 the lower, 1 the upper.
    void notify(int which);

    double m_min = 0, m_max = 1;
    double m_lower = 0, m_upper = 1;
    double m_minimumRange = 0;
    double m_step = 0;
    bool m_stepContinuously = false;
    QImage m_trackImage, m_trackBackground;
    QImage m_lowerHandle, m_lowerHandleHi, m_upperHandle, m_upperHandleHi;
    int m_tracking = 0;  // 0 none, 1 lower, 2 upper
    qreal m_grabOffset = 0;
    std::vector<std::function<void()>> m_targets;
    QWidget* m_lowerStop = nullptr;
    QWidget* m_upperStop = nullptr;
    int m_front = 1;
    void bringToFront(int which);
};

}  // namespace platform
