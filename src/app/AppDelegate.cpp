#include "app/AppDelegate.h"

#include "app/AppTexts.h"
#include "app/FeatureRoutes.h"

#include "account/LoginViewController.h"
#include "platform/views/AlertView.h"
#include "platform/kits/Analytics.h"
#include "platform/core/CallLog.h"
#include "platform/core/Config.h"
#include "platform/kits/MapKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/PushClient.h"
#include "platform/kits/ShareKit.h"
#include "support/AtomicFile.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"
#include "support/ZephImageCache.h"

#include <QLoggingCategory>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace app {

namespace {
Q_LOGGING_CATEGORY(lcApp, "qorv.app")

// The analytics client's notice that its online configuration has arrived.
const char* kOnlineConfigNotification = "AnalyticsOnlineConfigDidFinish";

QString configValue(const QString& key) { return platform::Config::current().value(key); }

// Start-up steps that no outside kit records, so the order can be read back.
void step(const QString& what) { platform::CallLog::record(QStringLiteral("App.") + what); }

QString textOf(const QVariant& v) { return v.typeId() == QMetaType::QString ? v.toString() : QString(); }

// Runs an action once the watched view has painted for the first time, on the turn after that
// paint, when it has reached the window.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* view, std::function<void()> action) : m_action(std::move(action))
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_action) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_action, nullptr));
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
}  // namespace

AppDelegate* AppDelegate::shareAppDelegate()
{
    auto* app = platform::Application::instance();
    return app ? dynamic_cast<AppDelegate*>(app->delegate()) : nullptr;
}

QWidget* AppDelegate::window() const
{
    auto* app = platform::Application::instance();
    return app ? app->window() : nullptr;
}

bool AppDelegate::isSiblingBundle(const QString& bundleIdentifier)
{
    const QString sibling = configValue(QStringLiteral("siblingBundleId"));
    return !sibling.isEmpty() && bundleIdentifier == sibling;
}

QString AppDelegate::shareAppKeyFor(const QString& bundleIdentifier)
{
    return configValue(isSiblingBundle(bundleIdentifier) ? QStringLiteral("shareAppKeySibling")
                                                         : QStringLiteral("shareAppKey"));
}

QString AppDelegate::mapKeyFor(const QString& bundleIdentifier)
{
    return configValue(isSiblingBundle(bundleIdentifier) ? QStringLiteral("mapKeySibling") : QStringLiteral("mapKey"));
}

QString AppDelegate::displayNameFor(const QString& bundleIdentifier)
{
    return configValue(isSiblingBundle(bundleIdentifier) ? QStringLiteral("displayNameSibling")
                                                         : QStringLiteral("displayName"));
}

bool AppDelegate::didFinishLaunching(const QVariantMap& options)
{
    auto* app = platform::Application::instance();
    auto& settings = support::SettingsStore::instance();
    installFeatureRoutes();

    // 1. The running app's bundle identifier.
    const QString bundleId = app->infoValue(QStringLiteral("CFBundleIdentifier"));
    support::ValidateHelper::writeUserDefaultObjectValue(bundleId, QStringLiteral("lCFBundleIdentifier"));
    // The image cache keeps its files in the app's caches folder, under the bundle identifier.
    auto& imageCache = support::ZephImageCache::sharedImageCache();
    imageCache.setCacheRoot(app->cacheDir());
    imageCache.setBundleIdentifier(bundleId);
    // The quit cleans it too, but a run ended by a logout, a shutdown or a signal never gets there.
    imageCache.cleanDiskInBackground();
    step(QStringLiteral("bundleIdentifier"));
    // 2. The window (the application object made it with the screen's bounds), under the running
    // bundle's name and with the app's picture, so a taskbar and a window switcher show both.
    app->setDisplayName(displayNameFor(bundleId));
    app->setIcon(QStringLiteral("tandrel_icon"));
    step(QStringLiteral("window"));
    // 3. Sharing kit, keyed by bundle identifier.
    platform::ShareKit::registerApp(shareAppKeyFor(bundleId));
    // 4. Usage analytics.
    startUsageAnalytics();
    // 5. Sharing platforms.
    initializePlat();
    // 6. Map kit; a failed start is only logged.
    initMapKit(bundleId);
    // 7, 8. The update check's state starts afresh on every launch.
    settings.setFlag(QStringLiteral("lconstraint"), false);
    support::ValidateHelper::writeUserDefaultObjectValue(QString(), QStringLiteral("lversionUrl"));
    step(QStringLiteral("updateStateReset"));
    // 9. White window.
    QPalette pal = app->window()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    app->window()->setPalette(pal);
    app->window()->setAutoFillBackground(true);
    // 10. First launch.
    if (!settings.flag(QStringLiteral("everLaunched"))) {
        settings.setFlag(QStringLiteral("everLaunched"), true);
        settings.setFlag(QStringLiteral("firstLaunch"), true);
        step(QStringLiteral("firstLaunchMarked"));
    }
    // 11. The login screen at the root of a navigation stack.
    auto login = std::make_shared<account::LoginViewController>();
    app->setRootViewController(platform::NavigationController::create(login));
    step(QStringLiteral("rootLogin"));
    app->makeKeyAndVisible();
    // Trouble with the settings file is said on the first screen, not only in the log.
    watchSettingsFile();
    // 12. Remote notifications: alert, badge and sound.
    platform::PushClient::registerForRemoteNotificationTypes(platform::PushClient::Alert | platform::PushClient::Badge |
                                                             platform::PushClient::Sound);
    platform::PushClient::handleLaunchOptions(options);
    platform::PushClient::setBadge(0);
    // 13. Badge and local notifications.
    app->cancelAllLocalNotifications();
    app->setApplicationIconBadgeNumber(0);
    step(QStringLiteral("badgeCleared"));
    // 14. The guide, on the first launch only, once the login screen has painted: the broker sees
    // the login screen at once, and the web engine and the guide's page load after that.
    if (settings.flag(QStringLiteral("firstLaunch")))
        m_firstPaintWatch = std::make_unique<FirstPaintWatch>(login->view(), [this] { showGuide(); });
    return true;
}

void AppDelegate::watchSettingsFile()
{
    auto& settings = support::SettingsStore::instance();
    // The broker finds himself signed out with no city: he is told why, and where the old file
    // is, or, while the folder cannot be written and nothing has been copied, where it will be.
    if (!settings.unreadableCopy().isEmpty()) {
        // Not copied yet: the start's writes are saved now, which keeps the file aside when the
        // folder takes writes again, or else fails and says why. Said here, with the file, in one
        // alert: that failure is not said again while the saves keep failing.
        if (!settings.unreadableCopyKept()) settings.flush();
        const QString keptAt = QDir::toNativeSeparators(settings.unreadableCopy());
        platform::AlertView::create(texts::notice(),
                                    settings.unreadableCopyKept()
                                        ? texts::settingsUnreadable(keptAt)
                                        : texts::settingsUnreadableKeptLater(keptAt,
                                                                             settings.saveError().folderNotWritable()),
                                    nullptr, texts::ok())
            ->show();
    }
    // Saves that fail are said once while they keep failing, by their cause (a full disk, or a
    // folder that takes no writes, named); the store tries again.
    platform::NotificationCenter::defaultCenter().addObserver(
        static_cast<QObject*>(platform::Application::instance()),
        QString::fromLatin1(support::SettingsStore::SaveDidFailNotification), [](const platform::Notification& note) {
            const platform::WriteError failure{note.userInfo.value(QStringLiteral("error")).toString(),
                                               note.userInfo.value(QStringLiteral("errorCode")).toInt()};
            const QString folder = QDir::toNativeSeparators(note.userInfo.value(QStringLiteral("folder")).toString());
            platform::AlertView::create(texts::notice(),
                                        failure.folderNotWritable() ? texts::settingsNotSavedFolderNotWritable(folder)
                                                                    : texts::settingsNotSaved(),
                                        nullptr, texts::ok())
                ->show();
        });
}

void AppDelegate::showGuide()
{
    m_guideViewCtrl = std::make_shared<GuideViewController>();
    m_guideViewCtrl->show();
    support::SettingsStore::instance().setFlag(QStringLiteral("firstLaunch"), false);
    step(QStringLiteral("guideShown"));
}

void AppDelegate::startUsageAnalytics()
{
    auto* app = platform::Application::instance();
    platform::Analytics::setLogEnabled(true);
    platform::Analytics::setAppVersion(app ? app->infoValue(QStringLiteral("CFBundleShortVersionString")) : QString());
    platform::Analytics::startWithAppkey(configValue(QStringLiteral("analyticsKey")), 0, QString());
    platform::Analytics::updateOnlineConfig();
    platform::NotificationCenter::defaultCenter().addObserver(
        static_cast<QObject*>(platform::Application::instance()), QString::fromLatin1(kOnlineConfigNotification),
        [](const platform::Notification& note) {
            qCInfo(lcApp) << "online config has fininshed and note =" << note.userInfo;
        });
}

void AppDelegate::initializePlat()
{
    using platform::ShareKit;
    const QString qqId = configValue(QStringLiteral("qqAppId"));
    const QString qqKey = configValue(QStringLiteral("qqAppKey"));
    ShareKit::connectPlatform(QStringLiteral("SinaWeibo"), configValue(QStringLiteral("weiboAppKey")),
                              configValue(QStringLiteral("weiboAppSecret")), configValue(QStringLiteral("weiboRedirectUrl")));
    ShareKit::connectPlatform(QStringLiteral("SMS"), QString(), QString());
    ShareKit::connectPlatform(QStringLiteral("QZone"), qqId, qqKey);
    ShareKit::connectPlatform(QStringLiteral("WeChat"), configValue(QStringLiteral("wechatAppId")),
                              configValue(QStringLiteral("wechatAppSecret")));
    // QQ by the QQ Zone key, by application id, and by the QQ Zone key once more.
    ShareKit::connectPlatform(QStringLiteral("QQ"), qqId, QString());
    ShareKit::connectPlatform(QStringLiteral("QQ"), qqId, QString());
    ShareKit::connectPlatform(QStringLiteral("QQ"), qqId, QString());
}

void AppDelegate::initMapKit(const QString& bundleIdentifier)
{
    m_mapStarted = platform::MapKit::start(mapKeyFor(bundleIdentifier));
    if (!m_mapStarted) qCWarning(lcApp, "manager start failed!");
}

void AppDelegate::willEnterForeground()
{
    auto* app = platform::Application::instance();
    platform::PushClient::setBadge(0);
    app->cancelAllLocalNotifications();
    app->setApplicationIconBadgeNumber(0);
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray& deviceToken)
{
    platform::PushClient::registerDeviceToken(deviceToken);
}

bool AppDelegate::notificationAlert(const QVariantMap& userInfo, QString* title, QString* message)
{
    const QVariantMap aps = userInfo.value(QStringLiteral("aps")).toMap();
    const QString t = textOf(aps.value(QStringLiteral("title")));
    const QString m = textOf(aps.value(QStringLiteral("alert")));
    if (title) *title = t;
    if (message) *message = m;
    // Nothing but blanks is nothing to show: an empty alert would only block the screen.
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    return !(blank(t) && blank(m));
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo)
{
    platform::PushClient::handleRemoteNotification(userInfo);
    QString title, message;
    if (!notificationAlert(userInfo, &title, &message)) return;
    platform::AlertView::create(title, message, nullptr, texts::ok())->show();
}

QString AppDelegate::authListPath() { return QDir(QDir::tempPath()).filePath(QStringLiteral("authListCache.plist")); }

void AppDelegate::userInfoUpdateHandler(const platform::Notification& notification)
{
    const int type = notification.userInfo.value(QStringLiteral("sskPlat")).toInt();
    const QString nickname =
        notification.userInfo.value(QStringLiteral("sskUser")).toMap().value(QStringLiteral("nickname")).toString();
    QJsonArray list;
    QFile in(authListPath());
    if (in.open(QIODevice::ReadOnly)) list = QJsonDocument::fromJson(in.readAll()).array();
    in.close();
    bool found = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry = list.at(i).toObject();
        if (entry.value(QStringLiteral("type")).toInt() != type) continue;
        entry.insert(QStringLiteral("username"), nickname);  // an account already known: only the name
        list.replace(i, entry);
        found = true;
        break;
    }
    if (!found) {
        const auto target = static_cast<platform::ShareTarget>(type);
        const QString title = target == platform::ShareTarget::QZone       ? QStringLiteral("TEXT_QZONE")
                              : target == platform::ShareTarget::SinaWeibo ? QStringLiteral("TEXT_SINA_WEIBO")
                                                                           : QStringLiteral("TEXT_UNKNOWN");
        list.append(QJsonObject{{QStringLiteral("type"), type},
                                {QStringLiteral("username"), nickname},
                                {QStringLiteral("title"), title}});
    }
    support::AtomicFile::replace(authListPath(), QJsonDocument(list).toJson());
}

bool AppDelegate::openURL(const QUrl& url, const QString&) { return platform::ShareKit::handleOpenURL(url); }

}  // namespace app
