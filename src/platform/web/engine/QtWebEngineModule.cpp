// The web engine module: pages on QtWebEngine. Built as a module beside the app and loaded on the
// first web view, so that QtWebEngine (and Chromium inside it) is loaded only by a run that
// shows a web page.
#include "platform/web/WebEngine.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

using platform::WebLoadChange;
using platform::WebPageHooks;
using platform::WebViewNavigationType;

// One profile for every page: nothing cached on disk or in memory, no cookies kept past the run.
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

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, const WebPageHooks& hooks)
        : QWebEnginePage(profile, parent), m_hooks(hooks)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return !m_hooks.navigation || m_hooks.navigation(url, kindOf(type), isMainFrame);
    }
    // Links that open a new window load in this one, through the same checks.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    const WebPageHooks& m_hooks;
};

class EnginePage : public platform::WebPage {
public:
    EnginePage(QWidget* parent, WebPageHooks hooks) : m_hooks(std::move(hooks))
    {
        m_view = new QWebEngineView(parent);
        m_page = new Page(sharedProfile(), m_view, m_hooks);
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page, [this](const QWebEngineLoadingInfo& info) {
            if (!m_hooks.loading) return;
            WebLoadChange change;
            change.url = info.url();
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus: change.status = WebLoadChange::Started; break;
            case QWebEngineLoadingInfo::LoadSucceededStatus: change.status = WebLoadChange::Succeeded; break;
            case QWebEngineLoadingInfo::LoadStoppedStatus: change.status = WebLoadChange::Stopped; break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                change.status = WebLoadChange::Failed;
                change.error = info.errorString();
                // net::ERR_ABORTED: another navigation took this one's place.
                change.aborted = info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() == -3;
                break;
            }
            if (change.status == WebLoadChange::Succeeded) awaitFrame();
            m_hooks.loading(change);
        });
    }

    ~EnginePage() override
    {
        m_hooks = {};
        // The page goes before the view that shows it.
        if (m_view) m_view->setPage(nullptr);
        delete m_page;
        delete m_view;
    }

    QWidget* widget() const override { return m_view; }
    void load(const QUrl& url) override { m_page->load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override { m_page->setHtml(html, baseUrl); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    void reloadBypassingCache() override { m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache); }
    void back() override { m_page->triggerAction(QWebEnginePage::Back); }
    void forward() override { m_page->triggerAction(QWebEnginePage::Forward); }
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page->history()->canGoForward(); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        m_page->runJavaScript(script, std::move(done));
    }
    void setBackgroundColor(const QColor& color) override { m_page->setBackgroundColor(color); }

private:
    // The engine draws into a Qt Quick widget inside the view, rendered whether or not any of it
    // is on screen; its next rendered frame is the loaded page's first.
    void awaitFrame()
    {
        m_awaitingFrame = true;
        for (QQuickWidget* surface : m_view->findChildren<QQuickWidget*>()) {
            if (surface->property(kWatched).toBool()) continue;
            surface->setProperty(kWatched, true);
            QObject::connect(surface->quickWindow(), &QQuickWindow::afterRendering, m_page, [this] {
                if (!std::exchange(m_awaitingFrame, false)) return;
                // Told after the frame, not in the middle of drawing it.
                QMetaObject::invokeMethod(m_page, [this] {
                    if (m_hooks.painted) m_hooks.painted();
                }, Qt::QueuedConnection);
            }, Qt::DirectConnection);
        }
        // The page's frame may have been drawn before the load was told as finished, and a page
        // at rest draws no other: ask for one, after the moment a page just loaded takes to send
        // its first frame, so that this is never a frame from before the page.
        QTimer::singleShot(kFrameAskMs, m_page, [this] {
            if (!m_awaitingFrame || !m_view) return;
            for (QQuickWidget* surface : m_view->findChildren<QQuickWidget*>()) surface->quickWindow()->update();
        });
    }

    static constexpr const char* kWatched = "qorvFramesWatched";
    static constexpr int kFrameAskMs = 300;
    bool m_awaitingFrame = false;
    WebPageHooks m_hooks;
    QPointer<QWebEngineView> m_view;
    QPointer<Page> m_page;
};

}  // namespace

class QtWebEngineModule : public QObject, public platform::WebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_WEB_ENGINE_IID)
    Q_INTERFACES(platform::WebEngine)

public:
    std::unique_ptr<platform::WebPage> createPage(QWidget* parent, WebPageHooks hooks) override
    {
        return std::make_unique<EnginePage>(parent, std::move(hooks));
    }
};

#include "QtWebEngineModule.moc"
