// The whole app in-process against the devserver: a new broker registers with the code the server
// sent, logs out, is refused a wrong password, logs in, is logged in again by a restart without a
// login request, changes the password and logs in with the new one; and a broker whose password
// changed on another phone, while the app runs or while it was closed, is taken back to sign in
// once, with no start or request after it sending the password the server refused.
#include "account/AccountsOrSecurityMainViewController.h"
#include "account/LoginViewController.h"
#include "account/PwdSetViewController.h"
#include "account/RegistViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "account/RemoteImageView.h"
#include "app/AppDelegate.h"
#include "devserver/DevServer.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/SignIn.h"
#include "harness/Ui.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Config.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/core/SecretStore.h"
#include "platform/core/Timer.h"
#include "platform/lists/TableView.h"
#include "property/feed/HomeMainVC.h"
#include "support/ValidateHelper.h"
#include "support/SettingsStore.h"
#include "support/ZephImageCache.h"
#include "ui/RemoteImage.h"
#include "ui/CustomTabBar.h"
#include "ui/CustomTabBarController.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace qorvtest;

class AccountJourneyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessServices();
        clock = std::make_shared<platform::FakeClock>();
        platform::Clock::install(clock);
        platform::Animation::setInstant(true);
        // The demo data with the app's own version as the current one, so that a start may log in
        // by itself.
        const std::string seed = seedWithUpdate(dir.path(), "1.0.15.2", 0);
        ASSERT_FALSE(seed.empty()) << "QORV_SOURCE_DIR must name the source tree";
        server = std::make_unique<devserver::DevServer>(memoryServerOptions(seed));
        ASSERT_GT(server->start(), 0);
        QDir().mkpath(dataDir());
        QDir().mkpath(cacheDir());
    }
    void TearDown() override
    {
        stopApp();
        server.reset();
        resetProcessServices();
    }
    QString dataDir() const { return dir.path() + "/data"; }
    QString cacheDir() const { return dir.path() + "/cache"; }

    // Starts the app as the process entry does, on the same folders and secret store each time.
    void startApp()
    {
        platform::Application::Options o;
        o.dataDir = dataDir();
        o.cacheDir = cacheDir();
        o.config = platform::Config::defaults();
        pointAt(o, *server);
        app = std::make_unique<platform::Application>(o);
        app->urlOpener().setHandOffEnabled(false);
        support::SettingsStore::instance().open(dataDir() + "/settings.json", secrets);
        auto delegate = std::make_shared<app::AppDelegate>();
        app->setDelegate(delegate);
        ASSERT_TRUE(app->launch());
        app->window()->show();
        // A first launch shows the guide once the login screen has painted.
        if (support::SettingsStore::instance().flag("firstLaunch") &&
            waitFor([&] { return delegate->guideViewCtrl() != nullptr; }))
            delegate->guideViewCtrl()->pressEnterButton();
        processEvents();
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(app->rootViewController());
        ASSERT_TRUE(nav);
        login = std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front());
        ASSERT_TRUE(login) << "the app's root is the login screen";
        ASSERT_TRUE(waitFor([&] { return login->isUpdateCheckDone(); }));
        processEvents();
    }
    void stopApp()
    {
        platform::AlertView::dismissAll();
        platform::ActionSheet::dismissAll();
        platform::ProgressHUD::reset();
        login.reset();
        app.reset();
        platform::TimerScheduler::reset();
        processEvents();
    }
    std::shared_ptr<platform::NavigationController> loginStack()
    {
        return std::dynamic_pointer_cast<platform::NavigationController>(app->rootViewController());
    }
    bool inTabs() const { return login && login->customTabBarCtrl() != nullptr; }
    void logIn(const QString& name, const QString& password)
    {
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        const int before = server->requestCount("user/login");
        ASSERT_TRUE(qorvtest::signIn(*login, name, password));
        ASSERT_TRUE(waitFor([&] { return server->requestCount("user/login") > before; }));
        ASSERT_TRUE(waitFor([&] { return inTabs() || alertShown() || hudKind() == "error"; }));
    }
    // The Me tab's navigation controller, shown.
    std::shared_ptr<platform::NavigationController> meTab()
    {
        auto tabs = login->customTabBarCtrl();
        tabs->setSelectedIndex(2);
        processEvents();
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
    }
    template <class T>
    std::shared_ptr<T> waitForTop(const std::shared_ptr<platform::NavigationController>& stack)
    {
        std::shared_ptr<T> top;
        waitFor([&] { return (top = std::dynamic_pointer_cast<T>(stack->topViewController())) != nullptr; });
        return top;
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::FakeClock> clock;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<platform::SecretStore> secrets = std::make_shared<platform::MemorySecretStore>();
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<account::LoginViewController> login;
};

TEST_F(AccountJourneyTest, RegisterLogOutLogInRestartChangePassword)
{
    const QString phone = "13966668888";
    const QString password = "broker_2026";
    const QString newPassword = "broker_2027";
    startApp();
    ASSERT_FALSE(inTabs());

    // Registration: the code step, then the form, confirmed by name.
    ASSERT_TRUE(tapButton("注册账号"));
    auto stack = loginStack();
    auto step = waitForTop<account::RegistViewController>(stack);
    ASSERT_TRUE(step);
    typeInto(step->reUserNameField(), phone);
    ASSERT_TRUE(tap(step->sendEmailBtn()));
    ASSERT_TRUE(waitFor([&] { return !server->lastSmsCode(phone.toStdString()).empty(); }));
    ASSERT_TRUE(waitFor([&] { return step->isCountingDown(); }));
    typeInto(step->reValiCodeField(), QString::fromStdString(server->lastSmsCode(phone.toStdString())));
    ASSERT_TRUE(tapButton("下一步"));
    auto form = waitForTop<account::PwdSetViewController>(stack);
    ASSERT_TRUE(form);
    form->reUserName()->setText("赵新人");  // key events carry ASCII only
    typeInto(form->rePwdField(), password);
    ASSERT_TRUE(tapButton("注册"));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "姓名确认");
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitFor([&] { return stack->topViewController() == login; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server->requestCount("user/login"), 0);
    EXPECT_FALSE(inTabs());
    step.reset();
    form.reset();

    // The new broker logs in and out.
    logIn(phone, password);
    ASSERT_TRUE(inTabs());
    auto me = meTab();
    me->pushViewController(std::make_shared<account::SystemSettingsMainViewController>(), false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tapButton("退出账号"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(inTabs());
    me.reset();

    // A wrong password: the server's own message.
    logIn(phone, "wrong_pass1");
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), "用户名或密码错误");
    EXPECT_FALSE(inTabs());

    logIn(phone, password);
    ASSERT_TRUE(inTabs());

    // A restart on the same data lands in the tabs without asking the server to log in.
    const int logins = server->requestCount("user/login");
    stopApp();
    startApp();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(login->userName()->text(), phone);
    EXPECT_EQ(login->userPasswrod()->text(), password);
    EXPECT_TRUE(inTabs());
    EXPECT_EQ(server->requestCount("user/login"), logins);

    // Changing the password signs out; the new one works, the old one no longer does.
    me = meTab();
    me->pushViewController(std::make_shared<account::SystemSettingsMainViewController>(), false);
    auto settings = waitForTop<account::SystemSettingsMainViewController>(me);
    ASSERT_TRUE(settings);
    settings->didSelectRow(0, 0);
    auto security = waitForTop<account::AccountsOrSecurityMainViewController>(me);
    ASSERT_TRUE(security);
    security->didSelectRow(1);
    auto change = waitForTop<account::loginPassWordViewController>(me);
    ASSERT_TRUE(change);
    typeInto(change->oldPWField(), password);
    typeInto(change->newPWField(), newPassword);
    typeInto(change->newPWAGField(), newPassword);
    // The tabs' first loads after the restart block touches until they are answered.
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    ASSERT_TRUE(tapButton("确认修改"));
    ASSERT_TRUE(waitFor([&] { return !inTabs(); }));
    settings.reset();
    security.reset();
    change.reset();
    me.reset();
    EXPECT_TRUE(login->userName()->text().isEmpty());

    logIn(phone, password);
    EXPECT_FALSE(inTabs());
    logIn(phone, newPassword);
    EXPECT_TRUE(inTabs());
}

TEST_F(AccountJourneyTest, APictureShownInOneRunComesFromTheDiskCacheInTheNext)
{
    const std::string avatarPath = "/upload/avatar/1.jpg";
    const QString avatarUrl = QString::fromStdString(server->baseUrl() + avatarPath);
    auto& cache = support::ZephImageCache::sharedImageCache();
    const auto avatarShown = [&] {
        auto me = meTab();
        // The downloaded picture, not the placeholder the view shows meanwhile.
        const QImage picture = cache.imageFromKey(avatarUrl, false);
        if (picture.isNull()) return false;
        for (auto* view : me->topViewController()->view()->findChildren<account::RemoteImageView*>())
            if (view->url() == avatarUrl && !ui::RemoteImage::hasCurrentRequest(view) && view->image() == picture)
                return true;
        return false;
    };

    // First run: the broker's picture is downloaded once, shown, and kept on disk in the app's
    // own cache folder.
    startApp();
    logIn("13800138000", "qorv2026");
    ASSERT_TRUE(inTabs());
    ASSERT_TRUE(waitFor(avatarShown));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server->requestCount(avatarPath), 1);
    const QString file = cache.cachePathForKey(avatarUrl);
    ASSERT_TRUE(file.startsWith(cacheDir() + "/")) << file.toStdString();
    ASSERT_TRUE(waitFor([&] {
        cache.waitForDiskWork();
        return QFile::exists(file);
    }));

    // A new process starts with nothing in memory; the picture comes from the disk.
    stopApp();
    cache.clearMemory();
    startApp();
    ASSERT_TRUE(inTabs());
    ASSERT_TRUE(waitFor(avatarShown));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server->requestCount(avatarPath), 1);

    // Settings shows the cache's size, and clearing it empties the folder.
    const qint64 size = cache.getSize();
    EXPECT_GT(size, 0);
    auto me = meTab();
    me->pushViewController(std::make_shared<account::SystemSettingsMainViewController>(), false);
    auto settings = waitForTop<account::SystemSettingsMainViewController>(me);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(settings->cacheSizeLabel());
    EXPECT_EQ(settings->cacheSizeLabel()->text(), account::SystemSettingsMainViewController::cacheSizeText(size));
    settings->didSelectRow(0, 2);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "清理缓存");
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(cache.getSize(), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(settings->cacheSizeLabel()->text(), "0.00 MB");
    settings.reset();
    me.reset();
}

// The broker's password changes on another phone while the app shows the feed: the next pull ends
// the session once, and the login keeps the number. A restart then neither signs in by itself nor
// sends the refused password, and the new one signs in. The password changes again while the app
// is closed: the automatic sign-in opens the tabs on the stored session, their first answers end
// it once, and the next start sends the refused password no more than the one before.
TEST_F(AccountJourneyTest, APasswordChangedElsewhereEndsTheSessionOnceAndNoStartSendsItAgain)
{
    const auto idle = [&] {
        return waitForRest([&] { return networkIdle() && server->activeRequests() == 0 && hudKind() != "spinner"; });
    };
    const auto hashOf = [](const char* password) {
        return support::ValidateHelper::myThreedMD5(QString::fromLatin1(password)).toStdString();
    };
    // The requests from `from` on in the server's log that carried `hash` (any password: "").
    const auto sentSince = [&](size_t from, const std::string& hash) {
        QStringList paths;
        const std::vector<devserver::LoggedRequest> log = server->requests();
        for (size_t i = from; i < log.size(); ++i) {
            const auto sent = log[i].fields.find("password");
            if (sent != log[i].fields.end() && (hash.empty() || sent->second == hash))
                paths << QString::fromStdString(log[i].path);
        }
        return paths.join(QStringLiteral(", ")).toStdString();
    };
    const auto endedOnce = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(inTabs());
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(alertMessage(), "登录已失效,请重新登录");
        EXPECT_EQ(login->userName()->text(), kDemoPhone);
        EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
        EXPECT_TRUE(pressable(window(), findButton("确定"))) << "the message is not on top";
    };
    // Until the broker signs in again, nothing carries a password at all: neither the refused
    // one nor the hash of the emptied field.
    const auto restartedAtTheLogin = [&](size_t from, int failures) {
        stopApp();
        startApp();
        ASSERT_TRUE(idle());
        EXPECT_FALSE(inTabs()) << "a start signed in with the refused password";
        EXPECT_EQ(login->userName()->text(), kDemoPhone);
        EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
        EXPECT_EQ(sentSince(from, ""), "");
        EXPECT_EQ(server->failedLoginCount(kDemoPhone), failures);
    };

    startApp();
    logIn(kDemoPhone, kDemoPassword);
    ASSERT_TRUE(inTabs());
    ASSERT_TRUE(idle());

    // While the app runs.
    server->setPassword(kDemoPhone, "moved_on7");
    auto home = std::dynamic_pointer_cast<platform::NavigationController>(login->customTabBarCtrl()->viewControllers().at(0));
    auto feed = std::dynamic_pointer_cast<property::HomeMainVC>(home->topViewController());
    ASSERT_TRUE(feed);
    ASSERT_TRUE(wheel(feed->mainTablew(), -5));
    ASSERT_TRUE(idle());
    feed.reset();
    home.reset();
    size_t theEnd = server->requests().size();
    int failures = server->failedLoginCount(kDemoPhone);
    endedOnce("the feed pulled");
    // From the keyboard: Return answers the message, and the password is what the keys type next;
    // Return there signs in.
    key(Qt::Key_Return);
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(pressable(window(), login->loginBtn())) << "the login is not on top";
    typeKeys("moved_on7");
    EXPECT_EQ(login->userPasswrod()->text(), "moved_on7");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return inTabs() || alertShown(); }));
    EXPECT_TRUE(inTabs()) << alertMessage().toStdString();
    ASSERT_TRUE(idle());
    EXPECT_EQ(sentSince(theEnd, hashOf(kDemoPassword)), "");
    EXPECT_EQ(server->failedLoginCount(kDemoPhone), failures);

    // Once more on another tab, and a restart before signing in again.
    server->setPassword(kDemoPhone, "moved_on8");
    ASSERT_TRUE(tap(login->customTabBarCtrl()->tabBar()->buttons().at(1)));
    ASSERT_TRUE(idle());
    theEnd = server->requests().size();
    failures = server->failedLoginCount(kDemoPhone);
    endedOnce("the client book come to");
    EXPECT_TRUE(tapAlertButton("确定"));
    restartedAtTheLogin(theEnd, failures);
    logIn(kDemoPhone, "moved_on8");
    EXPECT_TRUE(inTabs());
    ASSERT_TRUE(idle());
    EXPECT_EQ(sentSince(theEnd, hashOf("moved_on7")), "");
    EXPECT_EQ(server->failedLoginCount(kDemoPhone), failures);

    // While the app is closed: the start signs in on the stored session.
    stopApp();
    server->setPassword(kDemoPhone, "moved_on9");
    const size_t beforeTheStart = server->requests().size();
    startApp();
    ASSERT_TRUE(idle());
    EXPECT_GT(server->requests().size(), beforeTheStart) << "the tabs asked nothing";
    theEnd = server->requests().size();
    failures = server->failedLoginCount(kDemoPhone);
    endedOnce("the automatic sign-in");
    EXPECT_TRUE(tapAlertButton("确定"));
    restartedAtTheLogin(theEnd, failures);
    logIn(kDemoPhone, "moved_on9");
    EXPECT_TRUE(inTabs());
    ASSERT_TRUE(idle());
    EXPECT_EQ(server->failedLoginCount(kDemoPhone), failures);
}

}  // namespace
