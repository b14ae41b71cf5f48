#pragma once

#include "platform/views/Button.h"
#include "platform/screens/ViewController.h"
#include "platform/web/WebView.h"

#include <QMap>
#include <QPointer>
#include <QUrl>

namespace app {

// The first-launch guide: a full-screen bundled page that slides in over everything. A link in it
// whose query has linkType=htmlclick and URL=home closes it. When the page cannot be loaded the
// error is shown and a button of our own still lets the broker in.
class GuideViewController : public platform::ViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    GuideViewController();
    ~GuideViewController() override;

    void show();
    void hide();
    // Closes the guide (the page's closing link).
    void pressEnterButton(platform::Button* sender = nullptr);
    // Loads that address instead of the bundled page.
    void loadWebPageWithString(const QString& urlString);

    bool animating() const { return m_animating; }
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
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const QString& error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QRectF onScreen() const;
    QRectF offScreen() const;
    QWidget* hostWindow() const;

    QPointer<platform::WebView> m_webView;
    QPointer<platform::Button> m_enter;
    bool m_animating = false;
    bool m_statusBarHidden = false;
};

}  // namespace app
