#include "earnings/WebViewController.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "platform/core/Application.h"
#include "platform/kits/ShareKit.h"
#include "platform/screens/BarButtonItem.h"
#include "platform/views/ProgressHUD.h"

#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcShare)

namespace earnings {

using platform::ProgressHUD;

WebViewController::WebViewController(const QString& url) : m_url(url)
{
    setTitle(texts::shopPreviewTitle());
}

WebViewController::~WebViewController()
{
    // The page view outlives this object by a moment (the base class deletes the root view).
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    if (m_wifi) m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(nullptr));
}

void WebViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    navigationItem().title = title();
    QPointer<WebViewController> self = this;
    auto barButton = [&](const QString& image) {
        auto* b = new platform::Button(QRectF(0, 0, 30, 44));
        b->setImageNamed(image);
        b->addTarget([self, b] {
            if (self) self->barButtonClicked(b);
        });
        return b;
    };
    m_back = barButton(QStringLiteral("back_n"));
    m_share = barButton(QStringLiteral("share_p"));
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(m_back);
    navigationItem().rightBarButtonItem = std::make_shared<platform::BarButtonItem>(m_share);
    navigationItemChanged();
    qCInfo(lcShare).noquote() << m_url;

    m_webView = new platform::WebView(QRectF(0, 0, root->width(), root->height()), root);
    m_webView->setDelegate(this);
    m_webView->show();
    const QSize screen = platform::Application::screenSize();
    m_wifi = new ui::wifiView(QRectF(0, 0, screen.width(), screen.height()), root);
    m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(this));
    m_wifi->setHidden(true);
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    layoutViews();

    // The first try is short, and shows no indicator.
    const QUrl url(m_url);
    if (platform::WebView::isAllowedUrl(url)) m_webView->loadRequest(url, kFirstLoadTimeout);
    else didFailLoadWithError(*m_webView, QString());
}

void WebViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (root && m_webView) m_webView->setFrame(QRectF(0, 0, root->width(), root->height()));
}

void WebViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    ProgressHUD::dismiss();
}

void WebViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    ProgressHUD::dismiss();
}

void WebViewController::webViewDidFinishLoad(platform::WebView&)
{
    ProgressHUD::dismiss();
    if (m_wifi) m_wifi->setHidden(true);
}

void WebViewController::didFailLoadWithError(platform::WebView&, const QString& error)
{
    // A load replaced by a newer one is not a failure of the page.
    if (error == platform::WebView::cancelledError()) return;
    ProgressHUD::dismiss();
    if (m_wifi) {
        m_wifi->setHidden(false);
        m_wifi->raise();
    }
}

void WebViewController::wifiBtnDelegateResult()
{
    ProgressHUD::show(texts::pleaseWaitShort(), false);
    const QUrl url(m_url);
    // A slow network gets as long as any page load this time.
    if (platform::WebView::isAllowedUrl(url) && m_webView) m_webView->loadRequest(url);
    else didFailLoadWithError(*m_webView, QString());
}

void WebViewController::barButtonClicked(platform::Button* item)
{
    if (item && item == m_back) {
        popScreen(*this);
        return;
    }
    platform::ShareKit::showShareSheet(shareTargets(), shopPreviewShare(m_url, Sharer::stored()),
                                       [](platform::ShareTarget, platform::ShareState state,
                                          const platform::ShareError& error) { handleShareResult(state, error); });
}

}  // namespace earnings
