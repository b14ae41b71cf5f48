#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// Recognises a tap (press and release without moving far) on a widget. A delegate hook may refuse
// to let it begin.
class TapGestureRecognizer : public QObject {
    Q_OBJECT
public:
    TapGestureRecognizer(QWidget* view, std::function<void(TapGestureRecognizer&)> action);
    QWidget* view() const { return m_view; }
    QPoint location() const { return m_location; }
    std::function<bool(TapGestureRecognizer&)> shouldBegin;
    // Lets the tap reach the touched child widgets too (cancelsTouchesInView = NO).
    void setCancelsTouchesInView(bool cancels) { m_cancels = cancels; }
    void setEnabled(bool on) { m_enabled = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    std::function<void(TapGestureRecognizer&)> m_action;
    QPoint m_press;
    QPoint m_location;
    bool m_pressed = false;
    bool m_cancels = false;
    bool m_enabled = true;
};

}  // namespace platform
