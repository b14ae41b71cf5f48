#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

namespace ui {

// A two-state switch built from plain views: a track, a square knob resting at the right when on
// and at the left when off, and an image and a title on each side. While a finger is down the
// knob widens; on release a short tap flips the value and a longer touch takes the side it ended
// on. Space or Return, while it has the keys, flips it as a tap does. A change made by a touch or a
// key is reported through valueChanged and the targets; setOn reports nothing.
class QVSwitch : public QWidget {
    Q_OBJECT
public:
    // 50 × 30 at (0, 0).
    explicit QVSwitch(QWidget* parent = nullptr);
    // An empty frame gives 50 × 30 at (0, 0).
    explicit QVSwitch(const QRectF& frame, QWidget* parent = nullptr);

    static constexpr double kDuration = 0.3;
    // A touch up to this long is a tap, wherever it lands.
    static constexpr double kTapSeconds = 0.2;

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    // Gives the control a new size at its current place, as setting bounds does.
    void setBounds(qreal w, qreal h) { resize(int(w), int(h)); }

    bool on() const { return m_on; }
    bool isOn() const { return m_on; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);
    // The look of either value, leaving the value alone.
    void showOn(bool animated);
    void showOff(bool animated);

    void setInactiveColor(const QColor& c);
    QColor inactiveColor() const { return m_inactiveColor; }
    void setActiveColor(const QColor& c) { m_activeColor = c; }
    QColor activeColor() const { return m_activeColor; }
    void setOnColor(const QColor& c);
    QColor onColor() const { return m_onColor; }
    void setBorderColor(const QColor& c);
    QColor borderColor() const { return m_borderColor; }
    void setKnobColor(const QColor& c);
    QColor knobColor() const { return m_knobColor; }
    void setShadowColor(const QColor& c) { m_shadowColor = c; }
    QColor shadowColor() const { return m_shadowColor; }
    void setIsRounded(bool rounded);
    bool isRounded() const { return m_isRounded; }
    void setOnImage(const QImage& image);
    QImage onImage() const { return m_onImage; }
    void setOffImage(const QImage& image);
    QImage offImage() const { return m_offImage; }
    void setOnTitle(const QString& title);
    QString onTitle() const { return m_onTitle; }
    void setOffTitle(const QString& title);
    QString offTitle() const { return m_offTitle; }

    // Value-changed targets, run in the order added.
    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

    // Touch tracking, x in the control's coordinates; mouse events arrive here.
    bool beginTrackingWithTouch(const QPointF& point);
    bool continueTrackingWithTouch(const QPointF& point);
    void endTrackingWithTouch(const QPointF& point);
    void cancelTrackingWithEvent();
    bool isTracking() const { return m_tracking; }
    bool isAnimating() const { return m_isAnimating; }

    void layoutSubviews();

    // The parts, for the screens' tests and looks.
    platform::View* background() const { return m_background; }
    platform::View* knob() const { return m_knob; }
    platform::ImageView* onImageView() const { return m_onImageView; }
    platform::ImageView* offImageView() const { return m_offImageView; }
    platform::Label* onLab() const { return m_onLab; }
    platform::Label* offLab() const { return m_offLab; }
    QColor trackFill() const { return m_trackFill; }
    QColor trackBorder() const { return m_trackBorder; }

signals:
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reports a change the person made.
    void tellChanged();
    // Tells a screen reader the value changed.
    void tellCheckedChanged();
    void create();
    void showValue(bool on, bool animated);
    void setTrack(const QColor& fill, const QColor& border);
    void applyRadii();
    // Runs changes as one 0.3 s animation, layout held off until it completes.
    void animate(const std::function<void()>& changes);
    qreal knobSide() const { return height() - 2; }

    QPointer<platform::View> m_background;
    QPointer<platform::View> m_knob;
    QPointer<platform::ImageView> m_onImageView;
    QPointer<platform::ImageView> m_offImageView;
    QPointer<platform::Label> m_onLab;
    QPointer<platform::Label> m_offLab;
    double m_startTime = 0;
    bool m_isAnimating = false;
    bool m_tracking = false;

    bool m_on = false;
    QColor m_inactiveColor = Qt::transparent;
    QColor m_activeColor;
    QColor m_onColor;
    QColor m_borderColor;
    QColor m_knobColor = Qt::white;
    QColor m_shadowColor = Qt::gray;
    bool m_isRounded = true;
    QImage m_onImage;
    QImage m_offImage;
    QString m_onTitle;
    QString m_offTitle;
    QColor m_trackFill;
    QColor m_trackBorder;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace ui
