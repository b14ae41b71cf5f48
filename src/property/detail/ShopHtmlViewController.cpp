/*
 * Shows one web page above a toolbar with back, forward and reload buttons. viewDidLoad builds the
 * views and starts the load; from then on the web view's callbacks drive the screen, opening and
 * closing the spinner and redrawing the arrows. The spinner's ticket in m_hud is the shared state:
 * finishing, failing, leaving the screen and destruction all close it through endSpinner.
 */
#include "property/detail/ShopHtmlViewController.h"
#include "ui/UiTexts.h"

#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/RulesTexts.h"

#include <QUrl>

namespace property {

namespace detailTexts = detail::texts;

// Stores the two strings only; nothing is loaded until viewDidLoad.
ShopHtmlViewController::ShopHtmlViewController(const QString& title, const QString& htmlUrl)
    : m_lTitleString(title), m_lhtmlString(htmlUrl)
{
}

ShopHtmlViewController::~ShopHtmlViewController()
{
    if (m_webView) {
        // The delegate is removed before the stop, so a callback caused by stopping can't reach an
        // object that is being destroyed. m_webView is null if the view was never loaded.
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    endSpinner();
}

void ShopHtmlViewController::viewDidLoad()
{
    setTitle(detailTexts::newsDetailTitle());
    navigationItem().title = detailTexts::newsDetailTitle();
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);

    m_webView = new platform::WebView(QRectF(0, 0, root->width(), root->height() - kToolbarHeight), root);
    m_webView->setDelegate(this);
    m_webView->show();

    m_toolbar = new platform::View(QRectF(0, root->height() - kToolbarHeight, root->width(), kToolbarHeight), root);
    m_toolbar->setBackgroundColor(QColor(247, 247, 247));
    QPointer<ShopHtmlViewController> self = this;
    // Buttons are 30 points high at y 7, which centres them in the 44-point bar. The action is a
    // member pointer called through the guarded self, so a tap after destruction does nothing.
    auto makeButton = [&](qreal x, void (ShopHtmlViewController::*action)()) {
        auto* b = new platform::Button(QRectF(x, 7, 30, 30), m_toolbar);
        b->addTarget([self, action] {
            if (self) (self.data()->*action)();
        });
        return b;
    };
    m_gobackButton = makeButton(20, &ShopHtmlViewController::gobackAction);
    m_goForwardButton = makeButton(80, &ShopHtmlViewController::goForwardAction);
    m_refreshStopButton = makeButton(root->width() - 50, &ShopHtmlViewController::refreshStopAction);
    m_gobackButton->setAccessibleName(ui::texts::previousPageName());
    m_goForwardButton->setAccessibleName(ui::texts::nextPageName());
    m_refreshStopButton->setAccessibleName(ui::texts::refreshName());
    // These pictures never change, so they are set once here; those of the two arrows depend on
    // the history and come from setupToobar.
    m_refreshStopButton->setBackgroundImageNamed(QStringLiteral("page_f5_btn_n"));
    m_refreshStopButton->setBackgroundImageNamed(QStringLiteral("page_f5_btn_p"), platform::Button::Highlighted);
    m_toolbar->show();

    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    // Must come last: the load uses the web view and the arrow buttons created above.
    startWeb();
}

void ShopHtmlViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root || !m_webView || !m_toolbar) return;
    m_webView->setFrame(QRectF(0, 0, root->width(), root->height() - kToolbarHeight));
    m_toolbar->setFrame(QRectF(0, root->height() - kToolbarHeight, root->width(), kToolbarHeight));
    // The back and forward buttons sit at fixed distances from the left, so only this one has to
    // follow the width: at 320 points wide it starts at 270.
    m_refreshStopButton->setFrame(QRectF(root->width() - 50, 7, 30, 30));
}

void ShopHtmlViewController::startWeb() { loadWebPageWithString(m_lhtmlString); }

void ShopHtmlViewController::loadWebPageWithString(const QString& url)
{
    m_webView->setBackgroundColor(Qt::transparent);
    // StrictMode does not repair an address, so a stray blank around it would make the URL
    // invalid; hence the trimming.
    m_webView->loadRequest(QUrl(url.trimmed(), QUrl::StrictMode));
    // Draws the arrows at once, without waiting for the first callback.
    setupToobar();
}

void ShopHtmlViewController::setupToobar()
{
    if (!m_webView) return;
    if (m_webView->canGoBack()) {
        m_gobackButton->setBackgroundImageNamed(QStringLiteral("page_prev_btn_n.png"));
        m_gobackButton->setBackgroundImageNamed(QStringLiteral("page_prev_btn_p.png"), platform::Button::Highlighted);
    } else {
        m_gobackButton->setBackgroundImageNamed(QStringLiteral("page_prev_btn_disabled"));
        // The pressed state gets the disabled picture too, so pressing an arrow with nowhere to go
        // shows no change.
        m_gobackButton->setBackgroundImageNamed(QStringLiteral("page_prev_btn_disabled"), platform::Button::Highlighted);
    }
    if (m_webView->canGoForward()) {
        m_goForwardButton->setBackgroundImageNamed(QStringLiteral("page_next_btn_n.png"));
        m_goForwardButton->setBackgroundImageNamed(QStringLiteral("page_next_btn_p.png"), platform::Button::Highlighted);
    } else {
        m_goForwardButton->setBackgroundImageNamed(QStringLiteral("page_next_btn_disabled.png"));
        m_goForwardButton->setBackgroundImageNamed(QStringLiteral("page_next_btn_disabled.png"),
                                                   platform::Button::Highlighted);
    }
}

void ShopHtmlViewController::gobackAction()
{
    if (m_webView) m_webView->goBack();
}

void ShopHtmlViewController::goForwardAction()
{
    if (m_webView) m_webView->goForward();
}

void ShopHtmlViewController::refreshStopAction()
{
    if (m_webView) m_webView->reload();
}

void ShopHtmlViewController::leftBarBtnAction(platform::Button*)
{
    // Without a navigation controller there is nothing to go back to, and the tap is ignored.
    if (auto nav = navigationController()) nav->popViewController(true);
}

void ShopHtmlViewController::webViewDidStartLoad(platform::WebView&)
{
    // Started after the broker went back: no indicator over the screen now showing.
    if (!parentViewController()) return;
    // One spinner for the page, whatever loads in it; it ends no other screen's.
    platform::ProgressHUD::dismiss(m_hud);
    // The ticket is kept so that endSpinner can close exactly this indicator.
    m_hud = platform::ProgressHUD::show(detailTexts::preparingPage(), false);
}

// May be called repeatedly and in any order. Resetting the ticket to 0, the value for no spinner,
// keeps a later call from passing an old one.
void ShopHtmlViewController::endSpinner()
{
    platform::ProgressHUD::dismiss(m_hud);
    m_hud = 0;
}

void ShopHtmlViewController::webViewDidFinishLoad(platform::WebView&)
{
    endSpinner();
    setupToobar();
}

void ShopHtmlViewController::didFailLoadWithError(platform::WebView&, const QString& error)
{
    // The arrows and the spinner are brought up to date before the early returns below, so a
    // cancelled load does this as well.
    setupToobar();
    endSpinner();
    if (error == platform::WebView::cancelledError()) return;
    // The broker went back while it loaded: the error would end the spinners of the screen now in
    // use and stand over it.
    if (!parentViewController()) return;
    platform::ProgressHUD::showErrorWithStatus(detailTexts::pageError().arg(error));
}

// The web view is not stopped here, so a load may go on; webViewDidStartLoad then opens no new
// spinner once the screen has lost its parent.
void ShopHtmlViewController::viewDidDisappear(bool) { endSpinner(); }

}  // namespace property
