#pragma once

#include "platform/web/WebEngine.h"

#include <QPointer>
#include <QSet>
#include <QRectF>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class Timer;
class WebView;

// What a web view tells its delegate. All optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before any page or frame loads; false stops that load.
    virtual bool shouldStartLoadWithRequest(WebView&, const QUrl&, WebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const QString& /*error*/) {}
    // The page that finished loading has drawn its first frame (also off screen).
    virtual void webViewDidPaintPage(WebView&) {}
};

// A web page view over QtWebEngine. Only http, https and the app's own bundled pages (qrc:) load;
// anything else is refused before it starts. Pages load with the cache ignored and without scroll
// bars; a load that has not finished within its timeout fails. The engine is a module beside the
// app, loaded with the first web view; should it be missing, every load fails. The view is one
// stop of the keys: the arrows, the Page keys, Space and Home/End scroll its page.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    WebView(const QRectF& frame, QWidget* parent = nullptr);
    ~WebView() override;

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    // Non-owning.
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }
    WebViewDelegate* delegate() const { return m_delegate; }

    void loadRequest(const QUrl& url, double timeoutSeconds = 60);
    // HTML text whose links and resources resolve against baseUrl.
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    void reload();
    void stopLoading();
    bool isLoading() const { return m_loading; }
    // True once the page that last finished loading has drawn its first frame.
    bool hasPaintedPage() const { return m_pagePainted; }
    // True from a load asked for (or a navigation the page started) until the page has loaded and
    // drawn its first frame, or the load failed or was stopped.
    bool awaitsPage() const { return m_awaitingPage; }
    bool canGoBack() const;
    void goBack();
    bool canGoForward() const;
    void goForward();
    QUrl url() const;
    QString title() const;
    // Runs script in the page; the result comes back later.
    void evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});
    void setScalesPageToFit(bool on) { m_scalesToFit = on; }
    bool scalesPageToFit() const { return m_scalesToFit; }
    void setBackgroundColor(const QColor& color);

    static bool isAllowedUrl(const QUrl& url);
    // The error a load reports when it was stopped or replaced by another before it finished.
    static QString cancelledError() { return QStringLiteral("已取消"); }
    // The engine's module, loaded on first use from the app's own folder; null when it is missing.
    static WebEngine* engine();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool decide(const QUrl& url, WebViewNavigationType type, bool isMainFrame);
    void onLoadingChanged(const WebLoadChange& change);
    void startTimeout(double seconds);
    void fail(const QString& error);

    WebViewDelegate* m_delegate = nullptr;
    std::unique_ptr<WebPage> m_page;
    bool m_loading = false;
    bool m_pagePainted = false;
    bool m_awaitingPage = false;
    bool m_htmlPending = false;
    bool m_scalesToFit = false;
    std::shared_ptr<Timer> m_timeout;
    double m_lastTimeout = 60;
    QSet<QUrl> m_refused;
};

}  // namespace platform
