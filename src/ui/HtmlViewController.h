#pragma once

#include "platform/screens/ViewController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <QString>

namespace ui {

// One web page under a title chosen by the opener, with its own back button and the
// network-error placeholder when the page cannot be loaded. Only http and https addresses load;
// anything else shows the placeholder at once. The only spinner it shows is its reload's, and it
// ends that one alone: its page's load ends no other screen's.
class HtmlViewController : public platform::ViewController,
                           public platform::WebViewDelegate,
                           public wifiBtnDelegate {
    Q_OBJECT
public:
    HtmlViewController();
    ~HtmlViewController() override;

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString& urlString) { m_urlString = urlString; }

    platform::WebView* webView() const { return m_webView; }
    wifiView* networkErrorView() const { return m_wifi; }

    // The back button's action.
    void back(platform::Button* sender = nullptr);

    // wifiBtnDelegate: loads the page again under a non-blocking "请稍后...".
    void wifiBtnDelegateResult() override;

    // WebViewDelegate
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const QString& error) override;

    // Whether the text is an address this screen loads.
    static bool isLoadableUrl(const QString& urlString);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void initView();
    void loadPage();
    void layoutViews();
    void endSpinner();

    QString m_urlString;
    // The reload's spinner while it is out.
    platform::ProgressHUD::Ticket m_hud = 0;
    QPointer<platform::WebView> m_webView;
    QPointer<wifiView> m_wifi;
};

}  // namespace ui
