// Start-up in order, the first-launch guide shown once, the keys chosen by bundle identifier, the
// foreground reset and arriving notifications.
#include "app/AppDelegate.h"
#include "app/DataFolderLock.h"
#include "harness/AppFixture.h"
#include "harness/FileSizeLimit.h"
#include "harness/UnwritableFolder.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/core/CallLog.h"
#include "platform/core/Config.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/MapKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/kits/PushClient.h"
#include "platform/kits/ShareKit.h"
#include "platform/web/WebView.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"
#include "support/ZephImageCache.h"
#include "account/LoginViewController.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

using namespace qorvtest;
using app::AppDelegate;
using support::SettingsStore;

namespace {

QStringList g_logged;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) { g_logged << message; }

class StartupTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (const char* key : {"everLaunched", "firstLaunch", "lconstraint", "lversionUrl", "lCFBundleIdentifier"})
            SettingsStore::instance().remove(key);
        platform::CallLog::clear();
        platform::MapKit::setStartShouldFail(false);
    }
    void TearDown() override
    {
        platform::MapKit::setStartShouldFail(false);
        AppFixture::TearDown();
    }
    std::shared_ptr<AppDelegate> launch()
    {
        auto delegate = std::make_shared<AppDelegate>();
        app().setDelegate(delegate);
        app().launch();
        processEvents();
        return delegate;
    }
    // The recorded calls of the start-up itself (the login screen's own work left out).
    static QStringList startupCalls()
    {
        QStringList out;
        static const QRegularExpression mine(QStringLiteral("^(App|ShareKit|Analytics|MapKit|Push)\\."));
        for (const QString& c : platform::CallLog::calls())
            if (mine.match(c).hasMatch()) out << c;
        return out;
    }
};

TEST_F(StartupTest, TheFirstStartRunsEveryStepInOrderAndShowsTheGuide)
{
    auto delegate = launch();
    ASSERT_TRUE(waitFor([&] {
        return delegate->guideViewCtrl() && delegate->guideViewCtrl()->view()->geometry() == QRect(0, 0, 320, 568);
    }));
    const QStringList expected = {
        "App.bundleIdentifier", "App.window", "ShareKit.registerApp", "Analytics.setLogEnabled 1",
        "Analytics.setAppVersion 1.0.15.2", "Analytics.start policy=0 channel=", "Analytics.updateOnlineConfig",
        "ShareKit.connect SinaWeibo redirect=" + platform::Config::current().value("weiboRedirectUrl"), "ShareKit.connect SMS", "ShareKit.connect QZone", "ShareKit.connect WeChat",
        "ShareKit.connect QQ", "ShareKit.connect QQ", "ShareKit.connect QQ", "MapKit.start",
        "App.updateStateReset", "App.firstLaunchMarked", "App.rootLogin", "Push.register", "Push.launchOptions",
        "Push.setBadge", "App.badgeCleared", "App.guideShown"};
    EXPECT_EQ(startupCalls(), expected);
    EXPECT_EQ(platform::PushClient::registeredTypes(), 7);
    EXPECT_EQ(platform::PushClient::badge(), 0);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app().localNotificationCancelCount(), 1);

    auto& settings = SettingsStore::instance();
    EXPECT_EQ(support::ValidateHelper::readUserDefaultObjectValueForKey("lCFBundleIdentifier").toString(),
              app().bundleIdentifier());
    EXPECT_TRUE(settings.flag("everLaunched"));
    EXPECT_FALSE(settings.flag("firstLaunch"));

    // The login screen is the root of a navigation stack; the guide lies over it.
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(app().rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front()));
    ASSERT_TRUE(delegate->guideViewCtrl());
    platform::View* guide = delegate->guideViewCtrl()->view();
    EXPECT_EQ(guide->parentWidget(), app().window());
    EXPECT_EQ(guide->geometry(), QRect(0, 0, 320, 568));
    EXPECT_TRUE(delegate->guideViewCtrl()->statusBarHidden());
}

// The login screen paints first, as on any later start; the web engine and the guide's page load
// after that, and the guide slides in over the login screen once its page has painted.
TEST_F(StartupTest, TheLoginScreenPaintsFirstAndTheGuideSlidesInOverItsPaintedPage)
{
    struct Watch : QObject {
        std::shared_ptr<AppDelegate> delegate;
        bool loginPainted = false;
        bool guideAtLoginPaint = true;
        bool webViewAtLoginPaint = true;
        bool guideEntered = false;
        bool pagePaintedWhenEntering = false;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            auto* app = platform::Application::instance();
            if (!loginPainted && event->type() == QEvent::Paint && app->rootViewController()) {
                auto nav = std::static_pointer_cast<platform::NavigationController>(app->rootViewController());
                if (object == nav->viewControllers().front()->viewIfLoaded()) {
                    loginPainted = true;
                    guideAtLoginPaint = delegate->guideViewCtrl() != nullptr;
                    webViewAtLoginPaint = !app->window()->findChildren<platform::WebView*>().isEmpty();
                }
            }
            auto guide = delegate ? delegate->guideViewCtrl() : nullptr;
            if (!guideEntered && guide && event->type() == QEvent::Move && object == guide->viewIfLoaded() &&
                guide->view()->parentWidget() == app->window() && guide->view()->x() > -320) {
                guideEntered = true;
                pagePaintedWhenEntering = guide->webView()->hasPaintedPage();
            }
            return false;
        }
    } watch;
    watch.delegate = std::make_shared<AppDelegate>();
    qApp->installEventFilter(&watch);
    app().setDelegate(watch.delegate);
    app().launch();
    const bool entered = waitFor([&] { return watch.guideEntered; });
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(watch.loginPainted);
    EXPECT_FALSE(watch.guideAtLoginPaint);
    EXPECT_FALSE(watch.webViewAtLoginPaint);
    ASSERT_TRUE(entered);
    EXPECT_TRUE(watch.pagePaintedWhenEntering);
    EXPECT_EQ(watch.delegate->guideViewCtrl()->view()->geometry(), QRect(0, 0, 320, 568));
    EXPECT_FALSE(SettingsStore::instance().flag("firstLaunch"));
}

// The window shows only once the login screen is its root: no bare window flashes first.
TEST_F(StartupTest, TheWindowShowsWithTheLoginScreenAlreadyInIt)
{
    struct ShowWatch : QObject {
        bool shown = false;
        bool rootWhenShown = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show && !shown) {
                shown = true;
                rootWhenShown = platform::Application::instance()->rootViewController() != nullptr;
            }
            return false;
        }
    } watch;
    app().window()->hide();
    app().window()->installEventFilter(&watch);
    launch();
    app().window()->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(watch.rootWhenShown);
}

// The sharing kit's notice of a platform user's new details keeps one entry per platform.
TEST_F(StartupTest, UserInfoUpdatesKeepOneAccountPerPlatform)
{
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dataDir().toUtf8());
    QFile::remove(AppDelegate::authListPath());
    auto notify = [](int type, const QString& nickname) {
        platform::Notification n;
        n.userInfo = {{"sskPlat", type}, {"sskUser", QVariantMap{{"nickname", nickname}}}};
        AppDelegate::userInfoUpdateHandler(n);
    };
    notify(1, "微博名");
    notify(6, "空间名");
    notify(1, "新微博名");
    notify(24, "qq");
    QFile file(AppDelegate::authListPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    QFile::remove(AppDelegate::authListPath());
    if (savedTmp.isNull()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", savedTmp);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toObject().value("username").toString(), "新微博名");
    EXPECT_EQ(list[0].toObject().value("title").toString(), "TEXT_SINA_WEIBO");
    EXPECT_EQ(list[1].toObject().value("title").toString(), "TEXT_QZONE");
    EXPECT_EQ(list[2].toObject().value("title").toString(), "TEXT_UNKNOWN");
    EXPECT_EQ(list[2].toObject().value("type").toInt(), 24);
}

TEST_F(StartupTest, LaterStartsShowNoGuideEvenWhenItWasNeverClosed)
{
    // The first start shows its guide, which the broker never closes.
    auto first = launch();
    ASSERT_TRUE(waitFor([&] { return first->guideViewCtrl() != nullptr; }));
    platform::CallLog::clear();
    app().setDelegate(nullptr);

    // A later start: a first start's guide comes on the turn after the login screen's first paint,
    // so that paint and the turns after it are waited for before looking.
    struct FirstPaint : QObject {
        bool painted = false;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
                platform::Application::instance()->rootViewController());
            if (event->type() == QEvent::Paint && nav && object == nav->viewControllers().front()->viewIfLoaded())
                painted = true;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    auto second = launch();
    const bool painted = waitFor([&] { return watch.painted; });
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(painted);
    bool turned = false;
    QTimer::singleShot(0, [&turned] { QTimer::singleShot(0, [&turned] { turned = true; }); });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(second->guideViewCtrl());
    EXPECT_FALSE(startupCalls().contains("App.guideShown"));
    EXPECT_FALSE(startupCalls().contains("App.firstLaunchMarked"));
}

TEST_F(StartupTest, EveryStartResetsTheUpdateState)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    SettingsStore::instance().setFlag("lconstraint", true);
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("http://example.com/app"), "lversionUrl");
    launch();
    EXPECT_FALSE(SettingsStore::instance().flag("lconstraint"));
    EXPECT_EQ(support::ValidateHelper::readUserDefaultObjectValueForKey("lversionUrl"), QJsonValue(QString()));
}

// A run ended by a logout, a shutdown or a signal never reaches the quit's cleaning: the start
// cleans the image cache too, in the background, and the login screen does not wait for it.
TEST_F(StartupTest, TheStartRemovesImagesAWeekOldFromTheDiskCache)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    const QString folder = QDir(cacheDir()).filePath(app().bundleIdentifier());
    QDir().mkpath(folder);
    const qint64 weekMs = support::ZephImageCache::kMaxAgeSeconds * 1000;
    const QList<std::pair<QString, qint64>> files = {{"old", weekMs + 1000}, {"young", weekMs - 60000}};
    for (const auto& [name, ageMs] : files) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("image");
        ASSERT_TRUE(f.flush());  // before the time is set: a later write would move it
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(clock().nowMs() - ageMs),
                                  QFileDevice::FileModificationTime));
    }
    launch();
    EXPECT_TRUE(startupCalls().contains("App.rootLogin"));
    support::ZephImageCache::sharedImageCache().waitForDiskWork();
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("old")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("young")));
}

TEST_F(StartupTest, AFailedMapStartIsLoggedAndStartUpGoesOn)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    platform::MapKit::setStartShouldFail(true);
    g_logged.clear();
    auto previous = qInstallMessageHandler(captureLog);
    launch();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_logged.contains(QStringLiteral("manager start failed!")));
    EXPECT_TRUE(startupCalls().contains("App.rootLogin"));
    EXPECT_TRUE(startupCalls().contains("App.badgeCleared"));
}

TEST_F(StartupTest, ForegroundClearsTheBadgeAndLocalNotifications)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    launch();
    app().setApplicationIconBadgeNumber(5);
    platform::PushClient::setBadge(3);
    const int cancels = app().localNotificationCancelCount();
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(platform::PushClient::badge(), 0);
    EXPECT_EQ(app().localNotificationCancelCount(), cancels + 1);
}

TEST_F(StartupTest, ArrivingNotificationsAreHandedOverAndShown)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    launch();
    struct Case {
        const char* name;
        QVariantMap aps;
        bool shown;
        QString title, message;
    };
    const std::vector<Case> cases = {
        {"title and text", {{"title", "新客户"}, {"alert", "您推荐的客户已到访"}}, true, "新客户", "您推荐的客户已到访"},
        {"no title", {{"alert", "有新消息"}}, true, "", "有新消息"},
        {"alert not text", {{"title", "提醒"}, {"alert", QVariantMap{{"body", "x"}}}}, true, "提醒", ""},
        {"nothing to show", {{"alert", QVariantMap{{"body", "x"}}}, {"title", 12}}, false, "", ""},
        {"no aps", {}, false, "", ""},
        {"only blanks", {{"title", " "}, {"alert", QString::fromUtf8("\u3000 \n\t")}}, false, "", ""},
        // Too long for the window: it scrolls, and "确定" below stays reachable.
        {"very long", {{"alert", QString(5000, u'x')}}, true, "", QString(5000, u'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AlertView::dismissAll();
        const int handed = platform::PushClient::handedOver();
        QVariantMap payload;
        if (!c.aps.isEmpty()) payload.insert("aps", c.aps);
        app().deliverRemoteNotification(payload);
        EXPECT_EQ(platform::PushClient::handedOver(), handed + 1);
        EXPECT_EQ(alertShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(alertTitle(), c.title);
            EXPECT_EQ(alertMessage(), c.message);
            EXPECT_TRUE(tapAlertButton(QStringLiteral("确定")));
            EXPECT_FALSE(alertShown());
        }
    }
}

// The top-level window carries the app's name and picture, as a taskbar and a window switcher
// read them; the map apps are handed the same name. Each size a desktop asks for is drawn.
TEST_F(StartupTest, TheWindowIsTitledWithTheAppsNameAndCarriesItsIcon)
{
    launch();
    QWidget* top = app().window();
    EXPECT_EQ(top->windowTitle(), QStringLiteral("汀岚经纪人"));
    EXPECT_EQ(app().infoValue("CFBundleDisplayName"), QStringLiteral("汀岚经纪人"));
    const QIcon icon = top->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        // The picture itself (its orange ground), not a blank square.
        const QImage drawn = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(drawn.size(), QSize(side, side));
        const QColor middleLeft = drawn.pixelColor(side / 8, side / 2);
        EXPECT_GT(middleLeft.alpha(), 200);
        EXPECT_GT(middleLeft.red(), 200);
        EXPECT_LT(middleLeft.blue(), 80);
    }
}

class SiblingStartupTest : public StartupTest {
protected:
    void adjustOptions(platform::Application::Options& options) override
    {
        options.bundleIdentifier = QStringLiteral("com.velmo.Wendrix");
    }
};

TEST_F(SiblingStartupTest, TheSiblingsWindowIsTitledWithItsOwnName)
{
    launch();
    const QString sibling = platform::Config::current().value("displayNameSibling");
    EXPECT_FALSE(sibling.isEmpty());
    EXPECT_NE(sibling, platform::Config::current().value("displayName"));
    EXPECT_EQ(app().window()->windowTitle(), sibling);
    EXPECT_EQ(app().infoValue("CFBundleDisplayName"), sibling);
    EXPECT_FALSE(app().window()->windowIcon().isNull());
}

TEST_F(SiblingStartupTest, TheSiblingBundleUsesTheSiblingKeys)
{
    launch();
    const auto& config = platform::Config::current();
    EXPECT_EQ(platform::ShareKit::registeredAppKey(), config.value("shareAppKeySibling"));
    EXPECT_EQ(platform::MapKit::accessKey(), config.value("mapKeySibling"));
    EXPECT_NE(config.value("shareAppKeySibling"), config.value("shareAppKey"));
    EXPECT_NE(config.value("mapKeySibling"), config.value("mapKey"));
}

// How the data folder takes the start's writes, each for real: it takes them; the disk takes no
// more bytes (no file of the process may grow at all); the folder takes no new files (its
// permissions, also to the superuser).
enum class Folder { Writable, Full, NotWritable };
const char* folderName(Folder folder)
{
    switch (folder) {
    case Folder::Writable: return "WritableFolder";
    case Folder::Full: return "FullDisk";
    case Folder::NotWritable: return "FolderNotWritable";
    }
    return "";
}
void PrintTo(Folder folder, std::ostream* out) { *out << folderName(folder); }

// A settings file the app could not read is kept aside, and the broker, who finds himself signed
// out with no city, reads why on the first screen, once, with where the old file is. On a folder
// that cannot be written yet nothing is copied, and the one alert says where the file will be
// kept once it can be, never that it has been, and why the settings cannot be saved: there is no
// such file until the first save that can write, which keeps it aside before anything replaces
// the damaged file. The store is opened as the launcher opens it: it writes only while it holds
// the folder's lock.
class UnreadableSettingsStartupTest : public StartupTest, public ::testing::WithParamInterface<Folder> {};

TEST_P(UnreadableSettingsStartupTest, TheFirstScreenSaysOnceThatTheSettingsCouldNotBeReadAndWhereTheOldFileIs)
{
    const QString path = dataDir() + "/settings.json";
    const std::string keptAt = (path + ".unreadable").toStdString();
    const QByteArray damaged = "{\"lusername\": \"13812345678\", \"lcity\": \"成";  // cut short by a power cut
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    std::vector<std::string> said;
    {
        std::optional<qorvtest::FileSizeLimit> full;
        std::optional<qorvtest::UnwritableFolder> refusing;
        if (GetParam() == Folder::Full) full.emplace(0);
        if (GetParam() == Folder::NotWritable) refusing.emplace(dataDir());
        app::DataFolderLock lock(dataDir());
        lock.take();
        SettingsStore::instance().open(path, nullptr, [&lock] { return lock.mayWrite(); });
        launch();
        SettingsStore::instance().flush();  // as at quit: fails again, unsaid
        ASSERT_TRUE(waitUntilIdle());
        // The alerts, from the top one down.
        EXPECT_EQ(alertTitle().toStdString(), "提示");
        while (alertShown() && said.size() < 4) {
            said.push_back(alertMessage().toStdString());
            ASSERT_TRUE(tapAlertButton("确定"));
            processEvents();
        }
        if (GetParam() != Folder::Writable) {
            // Nothing copied, nothing replaced, until the folder can be written.
            EXPECT_FALSE(QFile::exists(QString::fromStdString(keptAt)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll().toStdString(), damaged.toStdString());
        }
        // The folder takes writes again.
        full.reset();
        refusing.reset();
        SettingsStore::instance().flush();
        SettingsStore::instance().close();
    }
    const std::string unreadable = "设置文件无法读取，已按新安装启动，请重新登录并选择城市。";
    switch (GetParam()) {
    case Folder::Writable: EXPECT_EQ(said, std::vector<std::string>{unreadable + "原文件已保存为：\n" + keptAt}); break;
    case Folder::Full:
        EXPECT_EQ(said, std::vector<std::string>{unreadable + "设置无法保存，请检查磁盘空间。原文件暂留原处，空间恢复后将保存为：\n" +
                                                 keptAt});
        break;
    case Folder::NotWritable:
        EXPECT_EQ(said, std::vector<std::string>{unreadable +
                                                 "设置无法保存：数据文件夹不可写入。原文件暂留原处，数据文件夹可以写入后将保存为：\n" +
                                                 keptAt});
        break;
    }
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(alertShown());
    QFile kept(QString::fromStdString(keptAt));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), damaged.toStdString());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(saved.readAll()).isObject());
}

INSTANTIATE_TEST_SUITE_P(Startup, UnreadableSettingsStartupTest,
                         ::testing::Values(Folder::Writable, Folder::Full, Folder::NotWritable),
                         [](const ::testing::TestParamInfo<Folder>& info) { return std::string(folderName(info.param)); });

// Saves that keep failing are said once in the app, by their cause, while the settings file keeps
// what it held; once the folder takes writes again the next save writes everything. A disk with
// no room left (here no file of the process may grow past 16 bytes) is said as such; a folder
// that takes no new files (its permissions, also to the superuser) is named, since freeing space
// would not help.
TEST_F(StartupTest, SavesThatKeepFailingAreSaidOnceInTheAppByTheirCause)
{
    const QString path = dataDir() + "/settings.json";
    const QByteArray seeded = "{\"everLaunched\": true, \"firstLaunch\": false, \"lcity\": \"成都市\"}\n";
    const struct Row {
        const char* name;
        Folder folder;
        std::string said;
    } rows[] = {
        {"a full disk", Folder::Full, "设置无法保存，请检查磁盘空间。空间恢复后将自动保存。"},
        {"a folder that takes no new files", Folder::NotWritable,
         "设置无法保存：以下数据文件夹不可写入，可以写入后将自动保存。\n" + dataDir().toStdString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(seeded);
        }
        SettingsStore::instance().open(path, nullptr);
        {
            std::optional<qorvtest::FileSizeLimit> full;
            std::optional<qorvtest::UnwritableFolder> refusing;
            if (row.folder == Folder::Full) full.emplace(16);
            else refusing.emplace(dataDir());
            launch();  // the start's writes are saved at the end of its turn, and fail
            SettingsStore::instance().flush();  // as at quit: fails again
            processEvents();
        }
        ASSERT_TRUE(alertShown());
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(alertTitle().toStdString(), "提示");
        EXPECT_EQ(alertMessage().toStdString(), row.said);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), seeded.toStdString());
        file.close();
        ASSERT_TRUE(tapAlertButton("确定"));

        SettingsStore::instance().flush();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(alertShown());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        EXPECT_TRUE(saved.contains("lCFBundleIdentifier")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("成都市"));
        app().setDelegate(nullptr);
        platform::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(&app()));
    }
}

TEST_F(StartupTest, AnyOtherBundleUsesTheOwnKeys)
{
    launch();
    const auto& config = platform::Config::current();
    EXPECT_EQ(platform::ShareKit::registeredAppKey(), config.value("shareAppKey"));
    EXPECT_EQ(platform::MapKit::accessKey(), config.value("mapKey"));
    EXPECT_FALSE(AppDelegate::isSiblingBundle("com.velmo.Wendrix.other"));
    EXPECT_TRUE(AppDelegate::isSiblingBundle("com.velmo.Wendrix"));
}

TEST_F(StartupTest, OpenedUrlsGoToTheSharingKit)
{
    SettingsStore::instance().setFlag("everLaunched", true);
    launch();
    platform::CallLog::clear();
    app().handleOpenURL(QUrl("wx5e2c8a1f7b3d9e04://oauth?code=1"), "com.tencent.xin");
    EXPECT_TRUE(platform::CallLog::calls().contains("ShareKit.handleOpenURL wx5e2c8a1f7b3d9e04"));
}

}  // namespace
