#pragma once

#include "app/GuideViewController.h"
#include "platform/core/Application.h"

#include <QObject>
#include <QVariantMap>
#include <memory>

namespace platform {
struct Notification;
}

namespace app {

// The application delegate: starts the outside kits with the keys the bundle identifier chooses,
// resets the update-check state, tracks the first launch, makes the login screen the root, and
// shows the first-launch guide once. While the app runs it hands opened URLs to the sharing kit,
// device tokens and notifications to the push client, and shows each arriving notification.
class AppDelegate : public platform::ApplicationDelegate {
public:
    // The one application delegate, or null when another delegate is installed.
    static AppDelegate* shareAppDelegate();
    QWidget* window() const;

    bool didFinishLaunching(const QVariantMap& options) override;
    void willEnterForeground() override;
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken) override;
    void didReceiveRemoteNotification(const QVariantMap& userInfo) override;
    bool openURL(const QUrl& url, const QString& sourceApplication) override;

    std::shared_ptr<GuideViewController> guideViewCtrl() const { return m_guideViewCtrl; }

    // The keys of the outside kits for a bundle identifier: the sibling app's own, or this app's.
    static bool isSiblingBundle(const QString& bundleIdentifier);
    static QString shareAppKeyFor(const QString& bundleIdentifier);
    static QString mapKeyFor(const QString& bundleIdentifier);
    // The name the desktop shows for the running bundle.
    static QString displayNameFor(const QString& bundleIdentifier);

    // The alert an arriving notification shows: title and message from its "aps" entry, text
    // only. Nothing to show when both are empty.
    static bool notificationAlert(const QVariantMap& userInfo, QString* title, QString* message);

    // The sharing kit's notice that a platform user's information changed ("sskPlat": the
    // platform type, "sskUser": the user with its "nickname"): keeps the list of authorised
    // accounts, one per platform type, in authListPath(). Start-up does not register it.
    static void userInfoUpdateHandler(const platform::Notification& notification);
    static QString authListPath();

private:
    void startUsageAnalytics();
    void initializePlat();
    void initMapKit(const QString& bundleIdentifier);
    void showGuide();
    // Says a settings file that could not be read, and from now on saves that fail.
    void watchSettingsFile();

    std::shared_ptr<GuideViewController> m_guideViewCtrl;
    // Waits for the login screen's first paint on a first launch; goes with the delegate.
    std::unique_ptr<QObject> m_firstPaintWatch;
    bool m_mapStarted = false;
};

}  // namespace app
