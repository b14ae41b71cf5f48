/*
 * Wraps one engine page and turns its reports into delegate calls. A load is checked, gets a
 * timeout and goes to the page; the engine then asks decide() for permission and reports progress
 * to onLoadingChanged(), and the first frame after success ends the wait for the page. Failures
 * found here, timeouts and engine errors all pass through fail(). Without an engine there is no
 * page: loads fail at once and the other calls do nothing or return empty values.
 */
#include "platform/web/WebView.h"
#include "platform/views/OwnKeys.h"

#include "platform/core/ModuleLoader.h"
#include "platform/core/Timer.h"

#include "platform/lists/ScrollView.h"
#include "platform/views/FocusMark.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace platform {

WebEngine* WebView::engine()
{
    return ModuleLoader::load<WebEngine>(QStringLiteral(QORV_WEB_MODULE), "web pages cannot be shown");
}

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (WebEngine* e = engine()) {
        WebPageHooks hooks;
        hooks.navigation = [this](const QUrl& url, WebViewNavigationType type, bool isMainFrame) {
            return decide(url, type, isMainFrame);
        };
        hooks.loading = [this](const WebLoadChange& change) { onLoadingChanged(change); };
        hooks.painted = [this] {
            // A frame announced before a new load began may arrive after it started, so frames are
            // ignored while loading. The second test makes the delegate hear of one painted page
            // per load.
            if (m_loading || m_pagePainted) return;
            m_pagePainted = true;
            m_awaitingPage = false;
            if (m_delegate) m_delegate->webViewDidPaintPage(*this);
        };
        m_page = e->createPage(this, std::move(hooks));
        layout->addWidget(m_page->widget());
    }
    // The page as a whole is one stop of the keys, which scroll it; its links are the page's own,
    // reached with the mouse (a click into the page gives it the keys, and its own Tab).
    setFocusPolicy(Qt::TabFocus);
    setProperty(kKeepsItsKeys, true);
    markFocusOverChildren(this);
}

void WebView::keyPressEvent(QKeyEvent* event)
{
    // Arrow and paging keys on the number pad carry the keypad modifier; without removing it they
    // would not match NoModifier below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // A page step leaves 40 pixels of the old text in sight, and is never below 40: a window 600
    // high scrolls by 560, one 60 high by 40.
    const QString page = QStringLiteral("Math.max(40, window.innerHeight - 40)");
    QString by;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Down: by = QStringLiteral("window.scrollBy(0, 40)"); break;
        case Qt::Key_Up: by = QStringLiteral("window.scrollBy(0, -40)"); break;
        case Qt::Key_Right: by = QStringLiteral("window.scrollBy(40, 0)"); break;
        case Qt::Key_Left: by = QStringLiteral("window.scrollBy(-40, 0)"); break;
        case Qt::Key_PageDown:
        case Qt::Key_Space: by = QStringLiteral("window.scrollBy(0, %1)").arg(page); break;
        case Qt::Key_PageUp: by = QStringLiteral("window.scrollBy(0, -%1)").arg(page); break;
        case Qt::Key_Home: by = QStringLiteral("window.scrollTo(window.scrollX, 0)"); break;
        case Qt::Key_End:
            by = QStringLiteral("window.scrollTo(window.scrollX, document.documentElement.scrollHeight)");
            break;
        default: break;
        }
    } else if (mods == Qt::ShiftModifier && event->key() == Qt::Key_Space) {
        by = QStringLiteral("window.scrollBy(0, -%1)").arg(page);
    }
    // Keys that scroll nothing go to the base class, which leaves them for the parent widget.
    if (by.isEmpty() || !m_page) return QWidget::keyPressEvent(event);
    event->accept();
    m_page->runJavaScript(by, {});
}

WebView::WebView(const QRectF& frame, QWidget* parent) : WebView(parent) { setFrame(frame); }

WebView::~WebView()
{
    // The page's hooks hold a bare pointer to this view, so the page is destroyed while the
    // members they use still exist. The delegate is cleared first, so that nothing reported during
    // the teardown reaches it.
    if (m_timeout) m_timeout->invalidate();
    m_delegate = nullptr;
    m_page.reset();
}

bool WebView::isAllowedUrl(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("qrc"));
}

void WebView::fail(const QString& error)
{
    // The state is settled and the timer ended before the delegate is called, so a delegate that
    // starts another load from its callback keeps that load's flags and timer.
    m_loading = false;
    m_awaitingPage = false;
    if (m_timeout) m_timeout->invalidate();
    if (m_delegate) m_delegate->didFailLoadWithError(*this, error);
}

void WebView::startTimeout(double seconds)
{
    // One timer serves the view, so a new load replaces the limit of the one before. Zero or fewer
    // seconds means no limit.
    if (m_timeout) m_timeout->invalidate();
    m_timeout.reset();
    if (seconds <= 0) return;
    QPointer<WebView> self(this);
    m_timeout = Timer::scheduled(seconds, false, [self](Timer&) {
        if (!self || !self->m_loading) return;
        if (self->m_page) self->m_page->stop();
        self->fail(QStringLiteral("请求超时。"));
    });
}

void WebView::loadRequest(const QUrl& url, double timeoutSeconds)
{
    // Text still pending from loadHTMLString is forgotten, or decide() could let a later data:
    // address through in its place.
    m_htmlPending = false;
    // Kept for reload() and loadHTMLString(), which take no timeout of their own.
    m_lastTimeout = timeoutSeconds;
    // Both failures here reach the delegate before loadRequest returns.
    if (!isAllowedUrl(url)) {
        fail(QStringLiteral("不支持的网址。"));
        return;
    }
    if (!m_page) {
        fail(QStringLiteral("无法载入网页。"));
        return;
    }
    // The timer and the flag are set before the page is told to load, so that they are in place
    // for whatever it reports.
    startTimeout(timeoutSeconds);
    m_awaitingPage = true;
    m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    // An empty base address is allowed, for text that needs none; any other must pass the same
    // check as a page.
    if (!baseUrl.isEmpty() && !isAllowedUrl(baseUrl)) {
        fail(QStringLiteral("不支持的网址。"));
        return;
    }
    if (!m_page) {
        fail(QStringLiteral("无法载入网页。"));
        return;
    }
    // Set before setHtml, because decide() needs it to recognise the navigation that the call
    // causes.
    m_htmlPending = true;
    startTimeout(m_lastTimeout);
    m_awaitingPage = true;
    m_page->setHtml(html, baseUrl);
}

void WebView::reload()
{
    if (!m_page) return;
    startTimeout(m_lastTimeout);
    m_awaitingPage = true;
    m_page->reloadBypassingCache();
}

void WebView::stopLoading()
{
    // The delegate is not told here. If the load had started, the engine's report of the stop
    // brings cancelledError() through onLoadingChanged().
    if (m_timeout) m_timeout->invalidate();
    if (m_page) m_page->stop();
}

bool WebView::canGoBack() const { return m_page && m_page->canGoBack(); }
void WebView::goBack()
{
    if (m_page) m_page->back();
}
bool WebView::canGoForward() const { return m_page && m_page->canGoForward(); }
void WebView::goForward()
{
    if (m_page) m_page->forward();
}
QUrl WebView::url() const { return m_page ? m_page->url() : QUrl(); }
QString WebView::title() const { return m_page ? m_page->title() : QString(); }

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (!m_page) return;
    QPointer<WebView> self(this);
    m_page->runJavaScript(script, [self, done](const QVariant& v) {
        // The result may come after the view is gone; it is then dropped and done is not called.
        if (self && done) done(v);
    });
}

void WebView::setBackgroundColor(const QColor& color)
{
    if (m_page) m_page->setBackgroundColor(color);
}

bool WebView::decide(const QUrl& url, WebViewNavigationType type, bool isMainFrame)
{
    // The text given to loadHTMLString arrives as a data: address of our own making.
    if (m_htmlPending && isMainFrame && url.scheme() == QLatin1String("data")) {
        // The permission is used up by one navigation, so a data: address the page opens later is
        // refused like any other.
        m_htmlPending = false;
        return true;
    }
    // The address is checked first, so the delegate is not asked about one that cannot load and
    // cannot allow it either.
    bool ok = isAllowedUrl(url) && (!m_delegate || m_delegate->shouldStartLoadWithRequest(*this, url, type));
    // The engine still reports a refused navigation as started and aborted; the phone reports
    // nothing for it.
    if (!ok && isMainFrame) m_refused.insert(url);
    return ok;
}

void WebView::onLoadingChanged(const WebLoadChange& change)
{
    // A refused address stays in the set over its Started report and leaves with the report that
    // ends it. A later load of the same address is then reported normally.
    if (m_refused.contains(change.url)) {
        if (change.status != WebLoadChange::Started) {
            m_refused.remove(change.url);
            // The refused page never comes; the one shown before stays.
            m_awaitingPage = m_loading;
        }
        return;
    }
    switch (change.status) {
    case WebLoadChange::Started:
        m_loading = true;
        m_pagePainted = false;
        m_awaitingPage = true;
        if (m_delegate) m_delegate->webViewDidStartLoad(*this);
        break;
    case WebLoadChange::Succeeded:
        // Cleared before the delegate hears of it, and needed by the painted hook, which ignores
        // frames while loading. m_awaitingPage stays true until that frame comes.
        m_loading = false;
        if (m_timeout) m_timeout->invalidate();
        if (m_delegate) m_delegate->webViewDidFinishLoad(*this);
        break;
    case WebLoadChange::Failed: {
        // A load asked for that failed before it started (not one another took the place of).
        if (!m_loading && !change.aborted) m_awaitingPage = false;
        // A load that has already failed, for example by timeout, is no longer loading, so the
        // engine's late report does not tell the delegate twice.
        if (!m_loading) break;
        QString error = change.error;
        if (error.isEmpty()) error = QStringLiteral("无法载入网页。");
        // A replaced load reports the cancelled error whatever text the engine gave, so delegates
        // can compare with cancelledError().
        if (change.aborted) error = cancelledError();
        fail(error);
        break;
    }
    case WebLoadChange::Stopped:
        if (m_loading) fail(cancelledError());
        break;
    }
}

}  // namespace platform
