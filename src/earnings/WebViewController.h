#pragma once

#include "platform/screens/ViewController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <QString>
#include <optional>

#include "platform/views/Button.h"

namespace earnings {

// "我的店铺预览": the broker's shop web page as a customer sees it, with a back button and a
// share button of its own. The first load gives the page 2 seconds; a page that fails or takes
// longer shows the network-error placeholder, whose reload shows "请稍后..." and gives the page
// as long as any page load.
class WebViewController : public platform::ViewController,
                          public platform::WebViewDelegate,
                          public ui::wifiBtnDelegate {
    Q_OBJECT
public:
    static constexpr double kFirstLoadTimeout = 2;

    explicit WebViewController(const QString& url);
    static std::shared_ptr<WebViewController> initWithUrl(const QString& url)
    {
        return std::make_shared<WebViewController>(url);
    }
    ~WebViewController() override;

    QString url() const { return m_url; }
    // Null without the web engine.
    platform::WebView* webView() const { return m_webView; }
    ui::wifiView* networkErrorView() const { return m_wifi; }
    platform::Button* backButton() const { return m_back; }
    platform::Button* shareButton() const { return m_share; }

    // The bar buttons: the left one pops the page, the right one shares it.
    void barButtonClicked(platform::Button* item);
    void wifiBtnDelegateResult() override;
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const QString& error) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutViews();
    // Loads the page's address, with the first try's short timeout or as long as any page load
    // (none given); an address that cannot load fails at once.
    void load(std::optional<double> timeoutSeconds);
    void showNetworkError();

    QString m_url;
    QPointer<platform::WebView> m_webView;
    QPointer<ui::wifiView> m_wifi;
    QPointer<platform::Button> m_back;
    QPointer<platform::Button> m_share;
    // The reload's indicator while it is out.
    platform::ProgressHUD::Ticket m_reloadTicket = 0;
};

}  // namespace earnings
