/*
 * Keeps a page address apart from the web view that shows it: the constructor or initWithUrl
 * stores the address, and viewDidLoad later loads it through startWeb.
 */
#pragma once

#include "platform/web/WebView.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <QString>

namespace property {

// "户型详情": a house type's floor-plan page in a web view.
class ViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    explicit ViewController(const QString& url = QString()) : m_url(url) { setPageCountedOnceShown(true); }
    ~ViewController() override;

    // Only stores the address; a page already loaded stays until startWeb runs again.
    void initWithUrl(const QString& url) { m_url = url; }
    void startWeb() { loadWebPageWithString(m_url); }
    void loadWebPageWithString(const QString& url);
    void leftBarBtnAction(platform::Button* sender) override;

    QString url() const { return m_url; }
    platform::WebView* webView() const { return m_webView; }

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

private:
    QString m_url;
    // Null until viewDidLoad creates the view, and null again once that view is destroyed.
    QPointer<platform::WebView> m_webView;
};

}  // namespace property
