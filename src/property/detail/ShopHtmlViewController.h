#pragma once

#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <QString>

namespace platform {
class Button;
}

namespace property {

// "动态详情": one article's web page with back, forward and reload buttons in a toolbar under it.
// The title the opener gives is kept but not shown. A load that another one replaced (the broker
// followed a link before the page had finished) is not an error, and neither is one that fails
// after the broker went back. The page's spinner is its own: its load ends no other screen's.
class ShopHtmlViewController : public ui::UIBaseViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kToolbarHeight = 44;

    ShopHtmlViewController(const QString& title, const QString& htmlUrl);
    ~ShopHtmlViewController() override;

    void startWeb();
    void loadWebPageWithString(const QString& url);
    // Shows which way the page's history can go.
    void setupToobar();  // the spelling is kept on purpose
    void gobackAction();
    void goForwardAction();
    void refreshStopAction();
    void leftBarBtnAction(platform::Button* sender) override;

    QString lTitleString() const { return m_lTitleString; }
    QString lhtmlString() const { return m_lhtmlString; }
    platform::WebView* webView() const { return m_webView; }
    platform::Button* gobackButton() const { return m_gobackButton; }
    platform::Button* goForwardButton() const { return m_goForwardButton; }
    platform::Button* refreshStopButton() const { return m_refreshStopButton; }

    // WebViewDelegate
    void webViewDidStartLoad(platform::WebView& webView) override;
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const QString& error) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void endSpinner();
    void layoutViews();

    QString m_lTitleString;
    QString m_lhtmlString;
    QPointer<platform::WebView> m_webView;
    // The spinner of the page loading now, if any.
    platform::ProgressHUD::Ticket m_hud = 0;
    QPointer<platform::View> m_toolbar;
    QPointer<platform::Button> m_gobackButton;
    QPointer<platform::Button> m_goForwardButton;
    QPointer<platform::Button> m_refreshStopButton;
};

}  // namespace property
