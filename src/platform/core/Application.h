#pragma once

#include "platform/core/Config.h"
#include "platform/core/UrlOpener.h"
#include "platform/core/WriteError.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class BackKeys;
class InputGate;
class ViewController;
class WindowLayers;

// What the app does at the moments of its life. All optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(const QVariantMap& /*options*/) { return true; }
    virtual void willEnterForeground() {}
    virtual void didEnterBackground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    virtual void didRegisterForRemoteNotifications(const QByteArray& /*deviceToken*/) {}
    virtual void didReceiveRemoteNotification(const QVariantMap& /*userInfo*/) {}
    virtual bool openURL(const QUrl& /*url*/, const QString& /*sourceApplication*/) { return false; }
};

// The running app: one window of a logical screen size in points, the lifecycle, the bundle
// identifier and info values, the icon badge, local notifications and URL opening.
class Application : public QObject {
    Q_OBJECT
public:
    struct Options {
        QSize screenSize{320, 568};
        QString bundleIdentifier;     // empty: from the configuration
        QString dataDir;              // the app's documents / settings folder
        QString cacheDir;             // the caches folder (the image cache adds the bundle id)
        Config config;
        bool showWindow = true;
        // Why this copy may not write in the data folder now (another copy holds it, or it cannot
        // be written, with the system's error of the write that failed); empty when it may. None:
        // it always may.
        std::function<WriteError()> dataDirWriteCheck;
    };

    static constexpr const char* DidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
    static constexpr const char* WillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* DidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* WillTerminateNotification = "UIApplicationWillTerminateNotification";

    explicit Application(Options options);
    ~Application() override;
    static Application* instance();

    // Screen size in points (the window's size).
    static QSize screenSize();
    static int screenWidth() { return screenSize().width(); }
    static int screenHeight() { return screenSize().height(); }

    QWidget* window() const { return m_window.get(); }
    void setRootViewController(std::shared_ptr<ViewController> root);
    std::shared_ptr<ViewController> rootViewController() const { return m_root; }
    // Keeps alerts and the progress indicator above newly shown views.
    void raiseOverlays();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    ApplicationDelegate* delegate() const { return m_delegate.get(); }

    // Lifecycle, in the phone's order.
    // Shows the window (when the options allow a window) and makes it the active one; the
    // delegate calls it once the root screen is in place, so no bare window flashes first.
    void makeKeyAndVisible();
    bool launch(const QVariantMap& options = {});
    void enterBackground();
    void enterForeground();
    void terminate();

    const Config& config() const { return m_options.config; }
    QString bundleIdentifier() const { return m_bundleId; }
    // The name the desktop shows for the app (window title, taskbar, window switcher): the
    // configuration's "displayName" until the delegate names the bundle that runs.
    void setDisplayName(const QString& name);
    // The window's icon, drawn from one of the app's named images at the sizes desktops ask for.
    void setIcon(const QString& imageName);
    // "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleDisplayName".
    QString infoValue(const QString& key) const;
    QString dataDir() const { return m_options.dataDir; }
    // True when this copy may write in the data folder now (Options::dataDirWriteCheck).
    bool mayWriteDataDir() const { return !m_options.dataDirWriteCheck || m_options.dataDirWriteCheck().isEmpty(); }
    QString cacheDir() const { return m_options.cacheDir; }

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int n) { m_badge = n; }
    void cancelAllLocalNotifications() { ++m_localCancels; }
    int localNotificationCancelCount() const { return m_localCancels; }

    UrlOpener& urlOpener() { return m_urlOpener; }
    bool openURL(const QUrl& url) { return m_urlOpener.openURL(url); }

    // A URL handed to the app by another app (returns from the sharing apps).
    bool handleOpenURL(const QUrl& url, const QString& sourceApplication = {});
    void deliverRemoteNotification(const QVariantMap& userInfo);

private:
    Options m_options;
    QString m_bundleId;
    QString m_displayName;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<InputGate> m_inputGate;  // keys and clicks only where a person means them
    std::unique_ptr<BackKeys> m_backKeys;    // Alt+Left and the mouse's back button
    std::unique_ptr<WindowLayers> m_layers;  // what lies over the window, and whose it is
    std::shared_ptr<ViewController> m_root;
    std::shared_ptr<ApplicationDelegate> m_delegate;
    UrlOpener m_urlOpener;
    int m_badge = 0;
    int m_localCancels = 0;
    bool m_terminated = false;
};

}  // namespace platform
