/*
 * Declares a switch widget whose state is one boolean, a pending press and three colours. The
 * event handlers lead to the private flip(), which reports through both the Qt signal and the
 * stored callbacks.
 */
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

// An on/off switch; a tap, or Space or Return while it has the keys, flips it and sends
// value-changed. setOn from code sends nothing.
class Switch : public QWidget {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    Switch(const QRectF& frame, QWidget* parent = nullptr);

    // Only the frame's position counts: (10, 20, 80, 40) gives a switch at (10, 20) that is still
    // 51 by 31.
    void setFrame(const QRectF& frame) { setGeometry(QRectF(frame.topLeft(), QSizeF(51, 31)).toRect()); }
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor& c) { m_onTint = c; update(); }
    void setTintColor(const QColor& c) { m_tint = c; update(); }
    void setThumbTintColor(const QColor& c) { m_thumb = c; update(); }
    // This hides QWidget::setEnabled, which is not virtual, so a call through a QWidget pointer
    // goes straight to the base.
    void setEnabled(bool on) { QWidget::setEnabled(on); update(); }
    // Targets run in the order they were added, after valueChanged.
    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }
    QSize sizeHint() const override { return QSize(51, 31); }

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void flip();
    bool m_on = false;
    bool m_pressed = false;
    QColor m_onTint = QColor(76, 217, 100);
    QColor m_tint = QColor(229, 229, 234);
    QColor m_thumb = Qt::white;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
