#include "earnings/ActivityDetailViewController.h"

#include "ui/BrokerActs.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "platform/core/Application.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"

#include <QUrl>

namespace earnings {

using platform::ProgressHUD;

namespace {
constexpr qreal kShareBarHeight = 50;

// Loads an address into the view; only http and https load, anything else fails at once.
void loadPage(platform::WebView* view, const QString& address)
{
    if (view) view->loadRequest(QUrl(address));
}

platform::View* webRoot(QPointer<platform::WebView>& web, qreal bottomInset)
{
    auto* root = new platform::View(
        QRectF(0, 0, platform::Application::screenWidth(), platform::Application::screenHeight()));
    root->setBackgroundColor(Qt::white);
    web = new platform::WebView(QRectF(0, 0, root->width(), root->height() - bottomInset), root);
    return root;
}
}  // namespace

// ---- 活动详情 ----

ActivityDetailViewController::ActivityDetailViewController()
{
    setTitle(texts::activityTitle());
}

ActivityDetailViewController::~ActivityDetailViewController()
{
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    endLoadIndicators();
}

void ActivityDetailViewController::loadView()
{
    auto* root = webRoot(m_webView, kShareBarHeight);
    m_shareButton = new platform::Button(root);
    m_shareButton->setTitle(texts::shareButton());
    m_shareButton->setTitleColor(Qt::white);
    m_shareButton->setFontSize(16);
    m_shareButton->setBackgroundColor(style::dealBadge());
    QPointer<platform::View> r = root;
    QPointer<platform::WebView> web = m_webView;
    QPointer<platform::Button> share = m_shareButton;
    layoutOnResize(root, [r, web, share] {
        if (!r) return;
        if (web) web->setFrame(QRectF(0, 0, r->width(), r->height() - kShareBarHeight));
        if (share) share->setFrame(QRectF(0, r->height() - kShareBarHeight, r->width(), kShareBarHeight));
    });
    setView(root);
}

void ActivityDetailViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), texts::rulesButton());
    std::weak_ptr<ActivityDetailViewController> weak = weakAs<ActivityDetailViewController>();
    m_shareButton->addTarget([weak] {
        if (auto s = weak.lock()) s->nowShareAction();
    });
    m_webView->setDelegate(this);
    loadPage(m_webView, activityDetailPage(m_lactivityid));
}

void ActivityDetailViewController::viewWillDisappear(bool animated)
{
    ui::UIBaseViewController::viewWillDisappear(animated);
    // A page still loading leaves no indicator over the next screen.
    endLoadIndicators();
}

void ActivityDetailViewController::endLoadIndicators()
{
    for (ProgressHUD::Ticket t : m_loadTickets) ProgressHUD::dismiss(t);
    m_loadTickets.clear();
}

void ActivityDetailViewController::webViewDidStartLoad(platform::WebView&)
{
    // The page can start after the broker went back while the screen lives on a moment: its
    // indicator would then stand over the list until the hidden page ends.
    if (!parentViewController()) return;
    // The bar stays usable under it: going back while a slow page loads works at once.
    m_loadTickets.push_back(ProgressHUD::show(texts::preparingData(), false));
}

void ActivityDetailViewController::webViewDidFinishLoad(platform::WebView&)
{
    // The page is there: whatever was still loading for it has ended too.
    endLoadIndicators();
}

void ActivityDetailViewController::didFailLoadWithError(platform::WebView&, const QString& error)
{
    if (error == platform::WebView::cancelledError()) {
        // Stopped: replaced by a newer load (whose indicator stays), or ended with nothing to show.
        if (!m_loadTickets.empty()) {
            ProgressHUD::dismiss(m_loadTickets.front());
            m_loadTickets.pop_front();
        }
        return;
    }
    endLoadIndicators();
    // The broker went back while it loaded: the error is no longer this screen's to show (it would
    // end the spinners of the screen now in use and stand over it).
    if (!parentViewController()) return;
    ProgressHUD::showErrorWithStatus(texts::loadError().arg(error));
}

void ActivityDetailViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void ActivityDetailViewController::rightBarBtnAction(platform::Button*)
{
    auto rules = RuleViewController::init();
    rules->setAid(m_lactivityid);
    pushFrom(*this, rules);
}

void ActivityDetailViewController::nowShareAction()
{
    // The outcome keeps the screen until it has run: the report needs its id and its client.
    platform::ShareKit::showShareSheet(
        shareTargets(), activityDetailShare(m_name, m_sharUrl, m_sharImage, Sharer::stored()),
        [self = sharedAs<ActivityDetailViewController>()](platform::ShareTarget target, platform::ShareState state,
                                                          const platform::ShareError& error) {
            if (handleShareResult(state, error)) self->reportShare(target);
        });
}

void ActivityDetailViewController::reportShare(platform::ShareTarget target)
{
    const QString type = sharingType(target);
    if (type.isEmpty()) return;
    if (!m_httpClient) m_httpClient = api::HttpClient::create();
    // The answer is not read: the share itself is done for the broker whatever the server says.
    // Once it has come (or was lost, and the server may hold the share all the same) the lists of
    // the broker's shares ask again.
    const QString aid = m_lactivityid;
    m_httpClient->postURLRequestWithValuesDictionary(
        QJsonObject{{QStringLiteral("aid"), aid}, {QStringLiteral("sharingtype"), type}},
        QStringLiteral("wealth/shareactivity"), [aid](const api::Answer&) { ui::acts::postActivityShared(aid); },
        [aid](const api::HttpError&) { ui::acts::postActivityShared(aid); });
}

// ---- 活动规则 ----

RuleViewController::RuleViewController()
{
    setTitle(texts::rulesTitle());
}

RuleViewController::~RuleViewController()
{
    if (m_webView) m_webView->stopLoading();
}

void RuleViewController::loadView()
{
    auto* root = webRoot(m_webView, 0);
    QPointer<platform::View> r = root;
    QPointer<platform::WebView> web = m_webView;
    layoutOnResize(root, [r, web] {
        if (r && web) web->setFrame(QRectF(0, 0, r->width(), r->height()));
    });
    setView(root);
}

void RuleViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    loadPage(m_webView, activityRulePage(m_aid));
}

void RuleViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

}  // namespace earnings
