#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// The desktop's ways back for the app's window: Alt+Left and the mouse's back button press the
// back button of the screen on top, as a tap on it would, once a press (a held key's repeats and a
// quick second click's double-click event go nowhere). Where no such button could be tapped (a
// stack's root, under a presented screen, an alert, a sheet, a blocking spinner or an open menu)
// the press goes on as if this were not there. The application object installs one for its window.
class BackKeys : public QObject {
public:
    explicit BackKeys(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressBack();

    QPointer<QWidget> m_window;
    bool m_backButtonHeld = false;  // a press of the mouse's back button went back: its release is ours
};

}  // namespace platform
