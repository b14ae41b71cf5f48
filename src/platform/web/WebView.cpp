#include "platform/web/WebView.h"

#include "platform/core/Timer.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform {

namespace {
// One profile for every web view: nothing cached on disk or in memory, no cookies kept past the run.
QWebEngineProfile* sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

WebViewNavigationType kindOf(QWebEnginePage::NavigationType t)
{
    switch (t) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebViewNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebViewNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebViewNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebViewNavigationType::Reload;
    default: return WebViewNavigationType::Other;
    }
}
}  // namespace

class WebView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, WebView* owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_owner->decide(url, kindOf(type), isMainFrame);
    }
    // Links that open a new window load in this one, through the same checks.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    WebView* m_owner;
};

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_page = new Page(sharedProfile(), this);
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebView::onLoadingChanged);
}

WebView::WebView(const QRectF& frame, QWidget* parent) : WebView(parent) { setFrame(frame); }

WebView::~WebView()
{
    if (m_timeout) m_timeout->invalidate();
    m_delegate = nullptr;
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

bool WebView::isAllowedUrl(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("qrc"));
}

void WebView::fail(const QString& error)
{
    m_loading = false;
    if (m_timeout) m_timeout->invalidate();
    if (m_delegate) m_delegate->didFailLoadWithError(*this, error);
}

void WebView::startTimeout(double seconds)
{
    if (m_timeout) m_timeout->invalidate();
    m_timeout.reset();
    if (seconds <= 0) return;
    QPointer<WebView> self(this);
    m_timeout = Timer::scheduled(seconds, false, [self](Timer&) {
        if (!self || !self->m_loading) return;
        self->m_page->triggerAction(QWebEnginePage::Stop);
        self->fail(QStringLiteral("请求超时。"));
    });
}

void WebView::loadRequest(const QUrl& url, double timeoutSeconds)
{
    m_htmlPending = false;
    m_lastTimeout = timeoutSeconds;
    if (!isAllowedUrl(url)) {
        fail(QStringLiteral("不支持的网址。"));
        return;
    }
    startTimeout(timeoutSeconds);
    m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (!baseUrl.isEmpty() && !isAllowedUrl(baseUrl)) {
        fail(QStringLiteral("不支持的网址。"));
        return;
    }
    m_htmlPending = true;
    startTimeout(m_lastTimeout);
    m_page->setHtml(html, baseUrl);
}

void WebView::reload()
{
    startTimeout(m_lastTimeout);
    m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void WebView::stopLoading()
{
    if (m_timeout) m_timeout->invalidate();
    m_page->triggerAction(QWebEnginePage::Stop);
}

bool WebView::canGoBack() const { return m_page->history()->canGoBack(); }
void WebView::goBack() { m_page->triggerAction(QWebEnginePage::Back); }
bool WebView::canGoForward() const { return m_page->history()->canGoForward(); }
void WebView::goForward() { m_page->triggerAction(QWebEnginePage::Forward); }
QUrl WebView::url() const { return m_page->url(); }
QString WebView::title() const { return m_page->title(); }

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    QPointer<WebView> self(this);
    m_page->runJavaScript(script, [self, done](const QVariant& v) {
        if (self && done) done(v);
    });
}

void WebView::setBackgroundColor(const QColor& color) { m_page->setBackgroundColor(color); }

bool WebView::decide(const QUrl& url, WebViewNavigationType type, bool isMainFrame)
{
    // The text given to loadHTMLString arrives as a data: address of our own making.
    if (m_htmlPending && isMainFrame && url.scheme() == QLatin1String("data")) {
        m_htmlPending = false;
        return true;
    }
    bool ok = isAllowedUrl(url) && (!m_delegate || m_delegate->shouldStartLoadWithRequest(*this, url, type));
    // The engine still reports a refused navigation as started and aborted; the phone reports
    // nothing for it.
    if (!ok && isMainFrame) m_refused.insert(url);
    return ok;
}

void WebView::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (m_refused.contains(info.url())) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) m_refused.remove(info.url());
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loading = true;
        if (m_delegate) m_delegate->webViewDidStartLoad(*this);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loading = false;
        if (m_timeout) m_timeout->invalidate();
        if (m_delegate) m_delegate->webViewDidFinishLoad(*this);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        if (!m_loading) break;
        QString error = info.errorString();
        if (error.isEmpty()) error = QStringLiteral("无法载入网页。");
        // net::ERR_ABORTED: another navigation took this one's place.
        if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() == -3)
            error = cancelledError();
        fail(error);
        break;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        if (m_loading) fail(cancelledError());
        break;
    }
}

}  // namespace platform
