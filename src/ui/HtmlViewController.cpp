/*
 * Loads one address in a web view and covers it with a network-error layer when the address is
 * unusable or the load fails. viewDidLoad builds the views and starts the load, and the web view
 * reports back through the delegate methods, which hide or raise the layer. A retry from the layer
 * runs loadPage again under a spinner. The address must be set before the view loads, since
 * setting it later starts nothing.
 */
#include "ui/HtmlViewController.h"

#include "platform/core/Application.h"
#include "platform/screens/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "ui/UiTexts.h"

#include <QUrl>

namespace ui {

HtmlViewController::HtmlViewController() = default;

HtmlViewController::~HtmlViewController()
{
    // The page view outlives this object by a moment (the base class deletes the root view).
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    if (m_wifi) m_wifi->setDelegate(static_cast<wifiBtnDelegate*>(nullptr));
    endSpinner();
}

bool HtmlViewController::isLoadableUrl(const QString& urlString)
{
    const QUrl url(urlString.trimmed(), QUrl::StrictMode);
    // Relative text such as "page.html" is a valid QUrl without a host, so validity alone is not
    // enough.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void HtmlViewController::viewDidLoad() { initView(); }

void HtmlViewController::initView()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    navigationItem().title = title();

    auto* backButton = new platform::Button(QRectF(0, 0, 20, 44));
    backButton->setImageNamed(QStringLiteral("back_n"));
    backButton->setImageNamed(QStringLiteral("back_p"), platform::Button::Highlighted);
    backButton->setAccessibleName(texts::backName());
    QPointer<HtmlViewController> self = this;
    backButton->addTarget([self] {
        if (self) self->back();
    });
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(backButton);
    navigationItemChanged();

    m_webView = new platform::WebView(QRectF(0, 0, root->width(), root->height()), root);
    m_webView->setDelegate(this);
    m_webView->show();

    const QSize screen = platform::Application::screenSize();
    m_wifi = new wifiView(QRectF(0, 0, screen.width(), screen.height()), root);
    m_wifi->setDelegate(static_cast<wifiBtnDelegate*>(this));
    m_wifi->setHidden(true);

    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    layoutViews();
    // Comes last, because a refused address makes loadPage use m_wifi at once.
    loadPage();
}

void HtmlViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root || !m_webView) return;
    m_webView->setFrame(QRectF(0, 0, root->width(), root->height()));
}

void HtmlViewController::loadPage()
{
    if (!isLoadableUrl(m_urlString)) {
        // Nothing to load: say so instead of showing a blank page.
        endSpinner();
        m_wifi->setHidden(false);
        m_wifi->raise();
        return;
    }
    m_webView->loadRequest(QUrl(m_urlString.trimmed()));
}

void HtmlViewController::endSpinner()
{
    platform::ProgressHUD::dismiss(m_hud);
    // Zeroed so that a later call does not pass a spent ticket again: back and then
    // viewWillDisappear, for example, both come here.
    m_hud = 0;
}

void HtmlViewController::wifiBtnDelegateResult()
{
    // Without this, a second retry would overwrite the ticket and leave the first spinner with
    // nothing to end it. The new one goes up before loadPage, which ends it right away if the
    // address is refused.
    endSpinner();
    m_hud = platform::ProgressHUD::show(texts::pleaseWaitReload(), false);
    loadPage();
}

void HtmlViewController::webViewDidFinishLoad(platform::WebView&)
{
    endSpinner();
    // A retry leaves the layer up while it loads; only a finished page uncovers the web view.
    if (m_wifi) m_wifi->setHidden(true);
}

void HtmlViewController::didFailLoadWithError(platform::WebView&, const QString&)
{
    endSpinner();
    if (m_wifi) {
        m_wifi->setHidden(false);
        m_wifi->raise();
    }
}

void HtmlViewController::back(platform::Button*)
{
    endSpinner();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void HtmlViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    // Covers leaving during a reload by a route other than the back button.
    endSpinner();
}

}  // namespace ui
