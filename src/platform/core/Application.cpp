#include "platform/core/Application.h"

#include "platform/core/InputGate.h"
#include "platform/screens/BackKeys.h"
#include "platform/screens/WindowLayers.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Image.h"
#include "platform/views/KeyOrder.h"
#include "platform/views/OwnPalette.h"
#include "platform/views/View.h"
#include "platform/screens/ViewController.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTranslator>

namespace platform {

namespace {
Application* g_app = nullptr;

// The phone's window: the root screen's view fills it.
class Window : public QWidget {
public:
    explicit Window(Application* app) : m_app(app) {}

protected:
    // Tab and Shift+Tab go through the controls of the screen on top in reading order (see
    // KeyOrder.h): never to a screen under another, nor under an alert, a sheet or a spinner.
    bool focusNextPrevChild(bool next) override
    {
        QWidget* from = QApplication::focusWidget();
        // Qt moves the focus on this way too when the focused widget is hidden (a closed alert's
        // button, a screen that was left): then it goes nowhere, since a field that got it would
        // start an edit nobody asked for. A screen that comes on top settles the keys itself.
        if (from && from != this && isAncestorOf(from) && !from->isVisible()) {
            from->clearFocus();
            return true;
        }
        moveKeys(this, next);
        return true;
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) keepFocusWhereItWas();
        return QWidget::event(e);
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (auto root = m_app->rootViewController(); root && root->viewIfLoaded())
            root->viewIfLoaded()->setGeometry(rect());
    }

private:
    // Coming back to the window, Qt gives the focus back to the widget that had it; when none had
    // it (or it has gone from view), it picks the window's first widget that takes Tab, covered or
    // not, and a field nobody chose would begin editing. The window holds the focus itself then,
    // which is as good as nowhere: keys come to it as when nothing has the focus, and Tab starts
    // from it as from nowhere.
    void keepFocusWhereItWas()
    {
        QWidget* kept = focusWidget();
        if (kept && kept != this && kept->isVisible()) return;
        setFocus(Qt::ActiveWindowFocusReason);
    }

    Application* m_app;
};

// Qt's own dialogs and menus (a file dialog, a read-only text's menu) speak the app's language,
// whatever the desktop's: Qt's Chinese translations, loaded once for the process and owned by the
// QApplication. Without them installed those stay in English.
void installQtTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed || !QCoreApplication::instance()) return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}
}  // namespace

Application::Application(Options options) : m_options(std::move(options))
{
    g_app = this;
    // The controls' interfaces for a screen reader go ahead of the widgets' own before any widget
    // is made, whichever comes first (a plain view, a slider's handle): not only with the first button.
    ControlAccessibility::install();
    installQtTranslations();
    Config::setCurrent(m_options.config);
    m_bundleId = m_options.bundleIdentifier.isEmpty() ? m_options.config.value("bundleId")
                                                      : m_options.bundleIdentifier;
    m_window = std::make_unique<Window>(this);
    m_window->setObjectName(QStringLiteral("window"));
    m_window->setFixedSize(m_options.screenSize);
    setDisplayName(m_options.config.value("displayName", QStringLiteral("qorvagent")));
    m_window->setAutoFillBackground(true);
    // The app's own colours reach every widget in the window, whatever the desktop's theme.
    QPalette pal = ownPalette();
    pal.setColor(QPalette::Window, Qt::black);
    m_window->setPalette(pal);
    m_inputGate = std::make_unique<InputGate>(m_window.get());
    m_backKeys = std::make_unique<BackKeys>(m_window.get());
    m_layers = std::make_unique<WindowLayers>(m_window.get());
    // A fresh start shows the keys' marks until the first press of the mouse.
    KeysMarks::instance()->setShown(true);
}

Application::~Application()
{
    // Screens go before the window so that each deletes only its own view.
    if (m_root && m_root->viewIfLoaded()) m_root->viewIfLoaded()->setParent(nullptr);
    m_root.reset();
    m_delegate.reset();
    // Overlays (alerts, the progress indicator) are children of the window and die with it.
    m_layers.reset();
    m_backKeys.reset();
    m_inputGate.reset();
    m_window.reset();
    if (g_app == this) g_app = nullptr;
}

Application* Application::instance() { return g_app; }

QSize Application::screenSize() { return g_app ? g_app->m_options.screenSize : QSize(320, 568); }

void Application::setRootViewController(std::shared_ptr<ViewController> root)
{
    auto old = m_root;
    if (old && old->viewIfLoaded()) {
        old->beginAppearance(false, false);
        old->viewIfLoaded()->hide();
        old->viewIfLoaded()->setParent(nullptr);
        old->endAppearance();
    }
    m_root = std::move(root);
    if (m_root) {
        View* v = m_root->view();
        v->setParent(m_window.get());
        v->setGeometry(m_window->rect());
        m_root->beginAppearance(true, false);
        v->show();
        v->lower();
        m_root->endAppearance();
    }
    releaseLater(old);
}

void Application::raiseOverlays()
{
    // Over a copy: each raise moves its widget to the end of the window's children, and the
    // overlays keep their order among themselves (the alert shown last stays on top).
    const QObjectList children = m_window->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property("qorvOverlay").toBool() && w->isVisible()) w->raise();
    }
}

void Application::makeKeyAndVisible()
{
    if (!m_options.showWindow) return;
    m_window->show();
    m_window->activateWindow();
}

bool Application::launch(const QVariantMap& options)
{
    bool ok = true;
    if (m_delegate) ok = m_delegate->didFinishLaunching(options);
    // A delegate that never asked for the window still gets it, after its start-up.
    if (m_options.showWindow && !m_window->isVisible()) m_window->show();
    NotificationCenter::defaultCenter().post(DidFinishLaunchingNotification, this);
    if (m_delegate) m_delegate->didBecomeActive();
    return ok;
}

void Application::enterBackground()
{
    if (m_delegate) m_delegate->didEnterBackground();
    NotificationCenter::defaultCenter().post(DidEnterBackgroundNotification, this);
}

void Application::enterForeground()
{
    if (m_delegate) m_delegate->willEnterForeground();
    NotificationCenter::defaultCenter().post(WillEnterForegroundNotification, this);
    if (m_delegate) m_delegate->didBecomeActive();
}

void Application::terminate()
{
    if (m_terminated) return;
    m_terminated = true;
    if (m_delegate) m_delegate->willTerminate();
    NotificationCenter::defaultCenter().post(WillTerminateNotification, this);
}

void Application::setDisplayName(const QString& name)
{
    m_displayName = name;
    m_window->setWindowTitle(name);
}

void Application::setIcon(const QString& imageName)
{
    if (!Image::exists(imageName)) return;
    // Each size drawn for itself, one pixel a point: a desktop picks the size it needs (a
    // taskbar's 16 or 24, a switcher's 64 or more) rather than shrinking one big picture.
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage drawn = Image::named(imageName, QSize(side, side));
        if (drawn.isNull()) continue;
        QImage image = drawn.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(1.0);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull()) m_window->setWindowIcon(icon);
}

QString Application::infoValue(const QString& key) const
{
    if (key == QLatin1String("CFBundleIdentifier")) return m_bundleId;
    if (key == QLatin1String("CFBundleShortVersionString")) return m_options.config.version();
    if (key == QLatin1String("CFBundleDisplayName")) return m_displayName;
    return m_options.config.value(key);
}

bool Application::handleOpenURL(const QUrl& url, const QString& sourceApplication)
{
    return m_delegate ? m_delegate->openURL(url, sourceApplication) : false;
}

void Application::deliverRemoteNotification(const QVariantMap& userInfo)
{
    if (m_delegate) m_delegate->didReceiveRemoteNotification(userInfo);
}

}  // namespace platform
