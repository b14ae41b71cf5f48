#pragma once

#include <QWidget>

namespace platform {

// A full-window layer above every screen (alerts, action sheets, the progress indicator).
class Overlay : public QWidget {
    Q_OBJECT
public:
    // dimAlpha: 0..255 of black behind the content. blocking: swallows touches.
    Overlay(int dimAlpha, bool blocking);
    void setBlocking(bool blocking);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dim;
};

}  // namespace platform
