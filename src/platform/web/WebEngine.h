#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// Chromium's switches for every program that shows pages. Its sandbox cannot start as root, and
// the pages are only the app's own and our server's. Without the sandbox, the zygote (a helper
// started ahead to prepare sandboxed page processes) only delays the first web view, by a tenth
// of a second or more: page processes are started directly instead. No GPU process, and no
// requests of Chromium's own.
inline constexpr char kChromiumFlags[] = "--no-sandbox --disable-gpu --disable-background-networking --no-zygote";

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A change in a page's loading, as the engine reports it.
struct WebLoadChange {
    enum Status { Started, Succeeded, Failed, Stopped };
    Status status = Started;
    QUrl url;
    QString error;         // for Failed; may be empty
    bool aborted = false;  // Failed because another navigation took its place
};

// What a page asks of, and tells, the view that shows it.
struct WebPageHooks {
    // Asked before any page or frame loads; false refuses it.
    std::function<bool(const QUrl&, WebViewNavigationType, bool isMainFrame)> navigation;
    std::function<void(const WebLoadChange&)> loading;
    // The page drew its first frame since a load succeeded: what the load brought is on the page,
    // also while the view lies outside the window, where nothing of it shows yet.
    std::function<void()> painted;
};

// One page of the web engine, in a widget of its own.
class WebPage {
public:
    virtual ~WebPage() = default;
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void stop() = 0;
    virtual void reloadBypassingCache() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
};

// The web engine lives in a module of its own, loaded when the first web view is made, so that
// starting the app (and every screen without a web page) does not pay for loading it.
class WebEngine {
public:
    virtual ~WebEngine() = default;
    // Pages load with the cache ignored and without scroll bars, error pages or context menus.
    virtual std::unique_ptr<WebPage> createPage(QWidget* parent, WebPageHooks hooks) = 0;
};

}  // namespace platform

#define QORV_WEB_ENGINE_IID "org.qorvagent.WebEngine/1"
Q_DECLARE_INTERFACE(platform::WebEngine, QORV_WEB_ENGINE_IID)
