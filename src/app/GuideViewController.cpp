#include "app/GuideViewController.h"

#include "app/AppDelegate.h"
#include "platform/views/Animation.h"
#include "platform/views/KeyOrder.h"
#include "platform/core/Application.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QWindow>

namespace app {

namespace {
const char* kGuidePage = ":/html/index.html";
const char* kGuideBase = "qrc:/html/";

// While the guide shows, the keys typed into its window are the guide's (the login form under it
// keeps its field, but gets none of them). Watched on the application, before the web page or any
// widget sees the key: the page would scroll itself by its own rules.
class GuideKeys : public QObject {
public:
    explicit GuideKeys(GuideViewController* guide) : QObject(QCoreApplication::instance()), m_guide(guide)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_guide) return false;
        platform::View* v = m_guide->viewIfLoaded();
        QWidget* window = v ? v->window() : nullptr;
        if (!window || !v->isVisible()) return false;
        // The key went to the guide's window: to a widget of it, or to the window system's window.
        const bool ours = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() == window
                                                  : watched == window->windowHandle();
        if (!ours || platform::isCovered(v)) return false;
        return m_guide->guideKey(*static_cast<QKeyEvent*>(event));
    }

private:
    QPointer<GuideViewController> m_guide;
};
}  // namespace

GuideViewController::GuideViewController()
{
    // Setting the background loads the view, and with it the page.
    view()->setBackgroundColor(platform::rgb(30, 34, 37));
}

GuideViewController::~GuideViewController()
{
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

QRectF GuideViewController::onScreen() const
{
    const QSize s = platform::Application::screenSize();
    return QRectF(0, 0, s.width(), s.height());
}

QRectF GuideViewController::offScreen() const
{
    const QSize s = platform::Application::screenSize();
    return QRectF(-s.width(), 0, s.width(), s.height());
}

void GuideViewController::loadView()
{
    auto* v = new platform::View(onScreen());
    setView(v);
}

void GuideViewController::viewDidLoad()
{
    platform::View* root = view();
    m_statusBarHidden = true;
    m_webView = new platform::WebView(onScreen(), root);
    m_webView->setDelegate(this);
    m_webView->setBackgroundColor(Qt::transparent);
    m_webView->show();

    // Shown only when the page could not be loaded, so that a first launch is never trapped.
    m_enter = new platform::Button(QRectF(60, onScreen().height() - 110, onScreen().width() - 120, 44), root);
    m_enter->setTitle(QStringLiteral("立即体验"));
    m_enter->setTitleColor(Qt::white);
    m_enter->setFontSize(17);
    m_enter->setBackgroundColor(platform::rgb(239, 101, 26));
    m_enter->setCornerRadius(22);
    QPointer<GuideViewController> self = this;
    m_enter->addTarget([self] {
        if (self) self->pressEnterButton();
    });
    m_enter->hide();

    QFile file(QString::fromLatin1(kGuidePage));
    if (!file.open(QIODevice::ReadOnly)) {
        didFailLoadWithError(*m_webView, QStringLiteral("index.html"));
        return;
    }
    m_webView->loadHTMLString(QString::fromUtf8(file.readAll()), QUrl(QString::fromLatin1(kGuideBase)));
}

void GuideViewController::loadWebPageWithString(const QString& urlString)
{
    view();
    m_webView->loadRequest(QUrl(urlString));
}

QWidget* GuideViewController::hostWindow() const
{
    if (auto* delegate = AppDelegate::shareAppDelegate(); delegate && delegate->window()) return delegate->window();
    auto* app = platform::Application::instance();
    return app ? app->window() : nullptr;
}

void GuideViewController::show()
{
    platform::View* v = view();
    if (m_animating || v->parentWidget()) return;
    QWidget* window = hostWindow();
    if (!window) return;
    // Just outside the window the page is drawn but nothing of it shows yet.
    v->setFrame(offScreen());
    v->setParent(window);
    v->show();
    v->raise();
    if (auto* app = platform::Application::instance()) app->raiseOverlays();
    listenToKeys(true);
    m_slidePending = true;
    if (m_pageReady) slideIn();
}

void GuideViewController::pageReady()
{
    m_pageReady = true;
    if (m_slidePending) slideIn();
}

void GuideViewController::slideIn()
{
    platform::View* v = view();
    m_slidePending = false;
    m_animating = true;
    QPointer<GuideViewController> self = this;
    const QRectF target = onScreen();
    platform::Animation::animate(
        0.4, [v, target] { v->setFrame(target); },
        [self](bool) {
            if (self) self->m_animating = false;
        });
}

void GuideViewController::hide()
{
    platform::View* v = view();
    if (m_animating || !v->parentWidget()) return;
    m_slidePending = false;
    m_animating = true;
    listenToKeys(false);
    QPointer<GuideViewController> self = this;
    QPointer<platform::View> weakView = v;
    const QRectF target = offScreen();
    platform::Animation::animate(
        0.4, [v, target] { v->setFrame(target); },
        [self, weakView](bool) {
            if (self) self->m_animating = false;
            if (weakView) {
                weakView->hide();
                weakView->setParent(nullptr);
            }
            // The screen the guide lay over takes the keys (the login's number).
            platform::settleKeysOnTopSoon();
        });
}

void GuideViewController::listenToKeys(bool on)
{
    if (on && !m_keys) m_keys = new GuideKeys(this);
    if (!on && m_keys) delete m_keys.data();
}

bool GuideViewController::guideKey(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    QString act;
    switch (key.key()) {
    case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_PageDown: act = QStringLiteral("next"); break;
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_PageUp: act = QStringLiteral("previous"); break;
    case Qt::Key_Space: case Qt::Key_Return: case Qt::Key_Enter: act = QStringLiteral("enter"); break;
    default: return false;
    }
    // A held key turns one page, not as many as it repeats.
    if (key.isAutoRepeat() || m_animating) return true;
    if (m_enter && m_enter->isVisible()) {
        // The page failed: its own button is the way in.
        if (act == QLatin1String("enter")) m_enter->click();
        return true;
    }
    if (m_webView) m_webView->evaluateJavaScript(QStringLiteral("window.guideKey && guideKey('%1')").arg(act));
    return true;
}

void GuideViewController::pressEnterButton(platform::Button*)
{
    hide();
    m_statusBarHidden = false;
    // The settings store writes through to disk on every change; nothing is pending here.
}

QMap<QString, QString> GuideViewController::linkQuery(const QUrl& url)
{
    QMap<QString, QString> out;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& part : query.split(QRegularExpression(QStringLiteral("[&;]")))) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() != 2) continue;
        const auto decode = [](const QString& s) {
            return QUrl::fromPercentEncoding(s.toUtf8());
        };
        out.insert(decode(pieces[0]), decode(pieces[1]));
    }
    return out;
}

bool GuideViewController::isClosingLink(const QUrl& url)
{
    const auto q = linkQuery(url);
    return q.value(QStringLiteral("linkType")) == QLatin1String("htmlclick") &&
           q.value(QStringLiteral("URL")) == QLatin1String("home");
}

bool GuideViewController::shouldStartLoadWithRequest(platform::WebView&, const QUrl& url,
                                                     platform::WebViewNavigationType type)
{
    if (type != platform::WebViewNavigationType::LinkClicked) return true;
    // A link tap never loads: its query decides.
    if (isClosingLink(url)) {
        QPointer<GuideViewController> self = this;
        QMetaObject::invokeMethod(
            this, [self] { if (self) self->pressEnterButton(); }, Qt::QueuedConnection);
    }
    return false;
}

void GuideViewController::didFailLoadWithError(platform::WebView&, const QString& error)
{
    platform::ProgressHUD::showErrorWithStatus(QStringLiteral("错误信息:") + error);
    if (m_enter) {
        m_enter->show();
        m_enter->raise();
    }
    // The error and the button need the guide on screen.
    pageReady();
}

void GuideViewController::webViewDidPaintPage(platform::WebView&) { pageReady(); }

}  // namespace app
