/*
 * Shows one web page that fills the root view. viewDidLoad builds the bar and the web view, then
 * loads the address stored beforehand; a layout change resizes the web view, and the destructor
 * stops a load still running.
 */
#include "property/older/ViewController.h"

#include "platform/screens/NavigationController.h"
#include "property/detail/RulesTexts.h"

#include <QUrl>

namespace property {

ViewController::~ViewController()
{
    if (m_webView) m_webView->stopLoading();
}

void ViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    setTitle(detail::texts::houseTypeTitle());
    navigationItem().title = title();
    platform::View* root = view();
    m_webView = new platform::WebView(QRectF(0, 0, root->width(), root->height()), root);
    m_webView->show();
    QPointer<ViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_webView && self->viewIfLoaded())
            self->m_webView->setFrame(QRectF(QPointF(0, 0), self->viewIfLoaded()->size()));
    });
    startWeb();
}

void ViewController::loadWebPageWithString(const QString& url)
{
    // Surrounding blanks are cut first, since StrictMode yields an invalid QUrl for malformed text
    // instead of repairing it. Before viewDidLoad there is no web view and the call does nothing.
    if (m_webView) m_webView->loadRequest(QUrl(url.trimmed(), QUrl::StrictMode));
}

void ViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}


}  // namespace property
