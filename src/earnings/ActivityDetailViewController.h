#pragma once

#include "api/HttpClient.h"
#include "platform/kits/ShareKit.h"
#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <QString>
#include <deque>

#include "platform/views/Button.h"

namespace earnings {

// "活动详情": one reward activity as the operator's web page, the share button, and "规则" for
// its rules. Each share that completes is reported to the server with the activity's id and the
// target's number; a cancelled or failed share reports nothing.
//
// While a page loads the indicator says so, without blocking touches: a slow page never keeps the
// broker from going back. Every load this screen starts ends its own indicator, however it ends
// (finished, failed, or stopped with nothing shown, as a download link or an empty answer is),
// and never another screen's; a load that fails after the broker went back shows nothing.
class ActivityDetailViewController : public ui::UIBaseViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    ActivityDetailViewController();
    ~ActivityDetailViewController() override;
    static std::shared_ptr<ActivityDetailViewController> init()
    {
        return std::make_shared<ActivityDetailViewController>();
    }

    // Set by the opener before the push, from the activity's record.
    void setLactivityid(const QString& v) { m_lactivityid = v; }
    void setName(const QString& v) { m_name = v; }
    void setSharUrl(const QString& v) { m_sharUrl = v; }
    void setSharImage(const QString& v) { m_sharImage = v; }
    QString lactivityid() const { return m_lactivityid; }
    QString name() const { return m_name; }
    QString sharUrl() const { return m_sharUrl; }
    QString sharImage() const { return m_sharImage; }

    void leftBarBtnAction(platform::Button* sender) override;
    // "规则": the activity's rules.
    void rightBarBtnAction(platform::Button* sender) override;
    // The share button.
    void nowShareAction();
    // The report of one completed share (the target's number, "wealth/shareactivity").
    void reportShare(platform::ShareTarget target);

    platform::WebView* webView() const { return m_webView; }
    platform::Button* shareButton() const { return m_shareButton; }

    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    void didFailLoadWithError(platform::WebView&, const QString& error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    // Ends the indicators of every load still out.
    void endLoadIndicators();

    QString m_lactivityid;
    QString m_name;
    QString m_sharUrl;
    QString m_sharImage;
    std::shared_ptr<api::HttpClient> m_httpClient;
    QPointer<platform::WebView> m_webView;
    QPointer<platform::Button> m_shareButton;
    // The indicators of the loads started and not yet ended, oldest first: a load that a newer
    // one replaced ends (stopped) before or after the newer one starts.
    std::deque<platform::ProgressHUD::Ticket> m_loadTickets;
};

// "活动规则": the activity's rules as a web page; nothing is shown while it loads or if it fails.
class RuleViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    RuleViewController();
    ~RuleViewController() override;
    static std::shared_ptr<RuleViewController> init() { return std::make_shared<RuleViewController>(); }
    void setAid(const QString& aid) { m_aid = aid; }
    QString aid() const { return m_aid; }
    void leftBarBtnAction(platform::Button* sender) override;
    platform::WebView* webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_aid;
    QPointer<platform::WebView> m_webView;
};

}  // namespace earnings
