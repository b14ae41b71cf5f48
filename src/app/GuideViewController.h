#pragma once

class QKeyEvent;

#include "platform/views/Button.h"
#include "platform/screens/ViewController.h"
#include "platform/web/WebView.h"

#include <QMap>
#include <QPointer>
#include <QUrl>

namespace app {

// The first-launch guide: a full-screen bundled page that slides in over everything once the page
// has painted, so that it never slides in blank. A link in it whose query has linkType=htmlclick
// and URL=home closes it. When the page cannot be loaded the error is shown and a button of our
// own still lets the broker in. The page loads without an indicator of its own, so its load ends
// none: the spinners of the screens loading under it go on.
class GuideViewController : public platform::ViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    GuideViewController();
    ~GuideViewController() override;

    // Lays the guide into the window just off its left edge, and slides it in as soon as its page
    // has painted (or failed to load).
    void show();
    void hide();
    // Closes the guide (the page's closing link).
    void pressEnterButton(platform::Button* sender = nullptr);
    // A key pressed while the guide shows on top: Right, Down and Page Down turn to the next
    // page, Left, Up and Page Up to the previous one; Space and Return turn on, and on the last
    // page take 立即体验 (a page that failed to load: its own 立即体验 button). True when the key
    // was the guide's.
    bool guideKey(const QKeyEvent& key);
    // Loads that address instead of the bundled page.
    void loadWebPageWithString(const QString& urlString);

    bool animating() const { return m_animating; }
    // True while the guide waits in the window for its page to paint before sliding in.
    bool waitingForPage() const { return m_slidePending; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    platform::WebView* webView() const { return m_webView; }
    platform::Button* enterButton() const { return m_enter; }

    // The query of a link as key → value: parts split at "&" and ";", each counted only when it
    // splits at "=" into exactly two pieces, both percent-decoded (a later key wins).
    static QMap<QString, QString> linkQuery(const QUrl& url);
    // True when the link asks to close the guide.
    static bool isClosingLink(const QUrl& url);

    // WebViewDelegate
    bool shouldStartLoadWithRequest(platform::WebView& webView, const QUrl& url,
                                    platform::WebViewNavigationType type) override;
    void didFailLoadWithError(platform::WebView& webView, const QString& error) override;
    void webViewDidPaintPage(platform::WebView& webView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QRectF onScreen() const;
    QRectF offScreen() const;
    QWidget* hostWindow() const;
    void pageReady();
    void slideIn();
    void listenToKeys(bool on);

    QPointer<platform::WebView> m_webView;
    QPointer<platform::Button> m_enter;
    bool m_animating = false;
    bool m_pageReady = false;
    bool m_slidePending = false;
    bool m_statusBarHidden = false;
    QPointer<QObject> m_keys;
};

}  // namespace app
