/*
 * Shows one web address in a page view that fills the screen, with a placeholder laid over it when
 * loading fails. viewDidLoad builds the bar buttons, the page view and the hidden placeholder,
 * then starts the first load; the page view answers through the delegate methods, which hide the
 * placeholder or raise it. The placeholder's button arrives in wifiBtnDelegateResult, which loads
 * the same address again without the short limit. m_reloadTicket holds the indicator that such a
 * reload put up; a finish, a failure, or the page coming or going dismisses it and sets it back to
 * 0.
 */
#include "earnings/WebViewController.h"
#include "ui/UiTexts.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "platform/core/Application.h"
#include "platform/kits/ShareKit.h"
#include "platform/screens/BarButtonItem.h"
#include "platform/views/Image.h"
#include "platform/views/ProgressHUD.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcShare)

namespace earnings {

using platform::ProgressHUD;

namespace {
// A bar icon drawn in one colour, its shape kept (as the bar tints its plain-style items).
QImage tintedBarIcon(const QImage& image, const QColor& color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // SourceIn scales the fill by the alpha already in the picture, which is why the copy needs an
    // alpha channel: a pixel of alpha 128 ends as the tint at about half strength, and a clear one
    // stays clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    p.end();
    return out;
}
}  // namespace

WebViewController::WebViewController(const QString& url) : m_url(url)
{
    setTitle(texts::shopPreviewTitle());
}

WebViewController::~WebViewController()
{
    // The page view outlives this object by a moment (the base class deletes the root view).
    if (m_webView) {
        // The delegate goes first, so that nothing reported because of the stop can reach this
        // half-destroyed object.
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    if (m_wifi) m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(nullptr));
    ProgressHUD::dismiss(m_reloadTicket);
}

void WebViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    navigationItem().title = title();
    // The handlers below hold this QPointer, which turns null with the controller, so a late tap
    // or layout change does nothing.
    QPointer<WebViewController> self = this;
    auto barButton = [&](const QString& image, const QColor& tint) {
        auto* b = new platform::Button(QRectF(0, 0, 30, 44));
        b->setImage(tintedBarIcon(platform::Image::named(image), tint));
        b->addTarget([self, b] {
            if (self) self->barButtonClicked(b);
        });
        return b;
    };
    m_back = barButton(QStringLiteral("back_n"), Qt::black);
    m_share = barButton(QStringLiteral("share_p"), Qt::red);
    m_back->setAccessibleName(ui::texts::backName());
    m_share->setAccessibleName(ui::texts::shareName());
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(m_back);
    navigationItem().rightBarButtonItem = std::make_shared<platform::BarButtonItem>(m_share);
    navigationItemChanged();
    qCInfo(lcShare).noquote() << m_url;

    // Without the web engine no page can be shown: no page view is made, and every load ends in the
    // network-error placeholder at once.
    if (platform::WebView::engine()) {
        m_webView = new platform::WebView(QRectF(0, 0, root->width(), root->height()), root);
        m_webView->setDelegate(this);
        m_webView->show();
    }
    const QSize screen = platform::Application::screenSize();
    m_wifi = new ui::wifiView(QRectF(0, 0, screen.width(), screen.height()), root);
    m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(this));
    m_wifi->setHidden(true);
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    layoutViews();

    // The first try is short, and shows no indicator.
    load(kFirstLoadTimeout);
}

void WebViewController::load(std::optional<double> timeoutSeconds)
{
    const QUrl url(m_url);
    // Both refusals call showNetworkError before load returns, so a caller that puts up an
    // indicator must store its ticket first.
    if (!m_webView || !platform::WebView::isAllowedUrl(url)) {
        showNetworkError();
        return;
    }
    if (timeoutSeconds) m_webView->loadRequest(url, *timeoutSeconds);
    else m_webView->loadRequest(url);
}

void WebViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (root && m_webView) m_webView->setFrame(QRectF(0, 0, root->width(), root->height()));
}

void WebViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // exchange hands over the old ticket and leaves 0 behind, so the same ticket is not dismissed
    // twice.
    ProgressHUD::dismiss(std::exchange(m_reloadTicket, 0));
}

void WebViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    ProgressHUD::dismiss(std::exchange(m_reloadTicket, 0));
}

void WebViewController::webViewDidFinishLoad(platform::WebView&)
{
    ProgressHUD::dismiss(std::exchange(m_reloadTicket, 0));
    if (m_wifi) m_wifi->setHidden(true);
}

void WebViewController::didFailLoadWithError(platform::WebView&, const QString& error)
{
    // A load replaced by a newer one is not a failure of the page.
    if (error == platform::WebView::cancelledError()) return;
    showNetworkError();
}

void WebViewController::showNetworkError()
{
    ProgressHUD::dismiss(std::exchange(m_reloadTicket, 0));
    if (m_wifi) {
        m_wifi->setHidden(false);
        // The page view is a sibling under the same root; raising puts the placeholder above it.
        m_wifi->raise();
    }
}

void WebViewController::wifiBtnDelegateResult()
{
    // A second tap may come while the first reload waits: its ticket must be dismissed before the
    // next line overwrites it.
    ProgressHUD::dismiss(m_reloadTicket);
    m_reloadTicket = ProgressHUD::show(texts::pleaseWaitShort(), false);
    // A slow network gets as long as any page load this time.
    load(std::nullopt);
}

void WebViewController::barButtonClicked(platform::Button* item)
{
    // Only the back button leaves the page; another sender, null included, goes on to the share
    // sheet.
    if (item && item == m_back) {
        popScreen(*this);
        return;
    }
    // The callback captures nothing, so an answer that comes after this page is gone touches none
    // of its members.
    platform::ShareKit::showShareSheet(shareTargets(), shopPreviewShare(m_url, Sharer::stored()),
                                       [](platform::ShareTarget, platform::ShareState state,
                                          const platform::ShareError& error) { handleShareResult(state, error); });
}

}  // namespace earnings
