#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class WebView;

// The desktop's ways back for the app's window: Alt+Left and the mouse's back button close the
// layer on top that closes on back (the picture viewer, the contact picker), else go back one page
// in the web page shown on top while it has a page to go back to, else press the back button of
// the screen on top, as a tap on it would; Alt+Right and the mouse's forward button go forward in
// that web page where it can. Once a press: a held key's repeats and a quick second click's
// double-click event go nowhere, and a press taken here never reaches the page too. Where none of
// these could be done (a stack's root without a page history, under a presented screen, an alert,
// a sheet, a blocking spinner or an open menu) the press goes on as if this were not there. The
// application object installs one for its window.
class BackKeys : public QObject {
public:
    explicit BackKeys(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(bool back);
    bool pressBack();
    bool pressForward();
    // The web page a person sees on top in the window, if any.
    WebView* webPageOnTop() const;

    QPointer<QWidget> m_window;
    // The key (Left or Right, with Alt) whose press was taken here: its repeats and release too.
    int m_heldKey = 0;
    // The mouse button (back or forward) whose press was taken here: its release is ours too.
    Qt::MouseButton m_heldButton = Qt::NoButton;
};

}  // namespace platform
