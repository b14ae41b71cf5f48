// The whole app in-process against the devserver, signed in as the demo broker, walked at random
// over whatever screens it can reach while the server changes some of its answers. The walk stops at
// the first fault and prints the command that walks the same way again.
//
// A longer walk: QORV_WALK_SEED=7 QORV_WALK_FUZZ=0 QORV_WALK_MINUTES=5 build/tests/walk_tests
#include "account/AccountTexts.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/SignIn.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Config.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SecretStore.h"
#include "platform/core/Timer.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "support/SettingsStore.h"
#include "rules/ScreenRules.h"
#include "walk/Walker.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace qorvtest;

class RandomWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessServices();
        // Every request's debug line would drown the walk's own log.
        QLoggingCategory::setFilterRules(QStringLiteral("qorv.*.debug=false"));
        clock = std::make_shared<platform::FakeClock>();
        platform::Clock::install(clock);
        platform::Animation::setInstant(true);
        // The app's own version is the current one, so no update alert stands in the way.
        const std::string seed = seedWithUpdate(dir.path(), "1.0.15.2", 0);
        ASSERT_FALSE(seed.empty()) << "QORV_SOURCE_DIR must name the source tree";
        server = std::make_unique<devserver::DevServer>(memoryServerOptions(seed));
        ASSERT_GT(server->start(), 0);
        QDir().mkpath(dir.path() + "/data");
        QDir().mkpath(dir.path() + "/cache");
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        platform::ActionSheet::dismissAll();
        platform::ProgressHUD::reset();
        platform::MessageComposeViewController::setTestSendResult(std::nullopt);
        login.reset();
        app.reset();
        platform::TimerScheduler::reset();
        processEvents();
        server.reset();
        resetProcessServices();
        QLoggingCategory::setFilterRules(QString());
    }

    void startApp(int apiTimeoutMs)
    {
        platform::Application::Options o;
        o.dataDir = dir.path() + "/data";
        o.cacheDir = dir.path() + "/cache";
        o.config = platform::Config::defaults();
        pointAt(o, *server);
        app = std::make_unique<platform::Application>(o);
        app->urlOpener().setHandOffEnabled(false);
        support::SettingsStore::instance().open(o.dataDir + "/settings.json", secrets);
        auto delegate = std::make_shared<app::AppDelegate>();
        app->setDelegate(delegate);
        ASSERT_TRUE(app->launch());
        app->window()->show();
        // A first launch shows the guide once the login screen has painted.
        if (support::SettingsStore::instance().flag("firstLaunch") &&
            waitFor([&] { return delegate->guideViewCtrl() != nullptr; })) {
            guideShown = true;
            delegate->guideViewCtrl()->pressEnterButton();
        }
        processEvents();
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(app->rootViewController());
        ASSERT_TRUE(nav);
        login = std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front());
        ASSERT_TRUE(login);
        ASSERT_TRUE(waitFor([&] { return login->isUpdateCheckDone(); }));
        setApiTransferTimeoutMs(apiTimeoutMs);
        signIn();
        ASSERT_TRUE(waitFor([&] { return signedIn(); })) << "the demo broker could not sign in";
        processEvents();
    }

    bool signedIn() const { return login && login->customTabBarCtrl() != nullptr; }

    bool atLogin() const
    {
        if (!login || signedIn()) return false;
        platform::Button* button = login->loginBtn();
        QWidget* win = window();
        if (!button || !win || !button->isVisible()) return false;
        QWidget* hit = win->childAt(button->mapTo(win, button->rect().center()));
        return hit == button || button->isAncestorOf(hit);
    }

    void signIn()
    {
        // The walk types wrong passwords too; the lock they earn stays on the server's side of
        // the walk, not on every sign-in after it.
        server->clearLoginLock(kDemoPhone);
        // The walk may have found the code for a new password and typed one.
        server->setPassword(kDemoPhone, kDemoPassword);
        qorvtest::signIn(*login, kDemoPhone, kDemoPassword);
    }

    void walk(WalkOptions defaults)
    {
        const WalkOptions options = WalkOptions::fromEnvironment(defaults);
        startApp(options.apiTimeoutMs);
        if (HasFatalFailure()) return;
        WalkHooks hooks;
        hooks.signedIn = [this] { return signedIn(); };
        hooks.atLogin = [this] { return atLogin(); };
        hooks.signIn = [this] { signIn(); };
        hooks.signOut = [] { platform::NotificationCenter::defaultCenter().post(account::texts::kLogoutNotification); };
        hooks.rightTexts = {QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword), QStringLiteral("13900001234")};
        hooks.smsCode = [this](const QString& phone) { return QString::fromStdString(server->lastSmsCode(phone.toStdString())); };
        // The account forms' fields, by what they ask for: the code goes to the number it was
        // sent to, and a number is the broker's own or a new one to register.
        hooks.answersFor = [this](const QString& placeholder, const QString& lastPhone) -> QStringList {
            if (placeholder.contains(QStringLiteral("验证码"))) {
                for (const QString& phone : {lastPhone, QString::fromLatin1(kDemoPhone), QStringLiteral("13900001234")}) {
                    const std::string code = phone.isEmpty() ? std::string() : server->lastSmsCode(phone.toStdString());
                    if (!code.empty()) return {QString::fromStdString(code)};
                }
                return {};
            }
            if (placeholder.contains(QStringLiteral("手机"))) return {QString::fromLatin1(kDemoPhone), QStringLiteral("13900001234")};
            if (placeholder.contains(QStringLiteral("密码"))) return {QString::fromLatin1(kDemoPassword)};
            return {};
        };
        Walker walker(options, *server, hooks);
        if (guideShown) walker.reached(QStringLiteral("GuideViewController"));
        const auto failure = walker.run();
        if (failure) {
            const QStringList& log = walker.log();
            const QStringList tail = log.mid(std::max<qsizetype>(0, log.size() - 40));
            ADD_FAILURE() << failure->toStdString() << "\nthe walk's last actions:\n"
                          << tail.join('\n').toStdString();
        } else {
            const QStringList& log = walker.log();
            for (qsizetype i = std::max<qsizetype>(0, log.size() - 4); i < log.size(); ++i)
                std::printf("%s\n", qPrintable(log.at(i)));
        }
    }

    QTemporaryDir dir;
    bool guideShown = false;
    std::shared_ptr<platform::FakeClock> clock;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<platform::SecretStore> secrets = std::make_shared<platform::MemorySecretStore>();
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<account::LoginViewController> login;
};

// The short walk every build runs: a fixed seed, a quarter of the answers changed.
TEST_F(RandomWalkTest, EveryReachableScreenSurvivesFuzzedAnswers)
{
    WalkOptions o;
    o.seed = 2026;
    o.steps = 200;
    o.fuzzRate = 0.25;
    walk(o);
}

}  // namespace

namespace {

// The walk's detector of printed values: what a list, an object or a missing value reads as when
// printed, and ordinary texts with brackets that a screen may well show.
TEST(WalkerLooksPrinted, PrintedValuesAndOrdinaryTexts)
{
    const struct {
        const char* text;
        bool printed;
    } cases[] = {
        {"(\n)", true},
        {"[成都市](\n    \"<null>\"\n)", true},
        {"{\n    data = \"<null>\";\n    result = 1;\n}", true},
        {"(null)", true},
        {"{\"result\":1}", true},
        {"[{\"id\":1}]", true},
        {"QJsonValue(null)", true},
        {"[成都市]13800138000", false},
        {"[]", true},
        {"[]13800138000", true},
        {"城市{}", true},
        {"[ ]", true},
        {"价格 [{\"id\":1}] 元", true},
        {"[\"成都\",\"重庆\"]", true},
        {"户型 [1,2]", true},
        {"[null]", true},
        {"城市: {\"name\": \"成都\"}", true},
        {"[3室2厅]待定", false},
        {"[1号楼]", false},
        {"[0]13800138000", false},
        {"[510100]", false},
        {"[true]", true},
        {"佣金 (含税) 1,200.00元", false},
        {"a = b", false},
        {"{name} 先生", false},
        {"null", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qorvtest::Walker::looksPrinted(QString::fromUtf8(c.text)), c.printed) << c.text;
}

}  // namespace

namespace {

// The walk's rule of one alert a cause: two boxes with the same words up at once fail a step; the
// same words joined into one box, other words, and the same words after the first was answered
// do not.
class AlertsSaidTwiceTest : public qorvtest::AppFixture {};

TEST_F(AlertsSaidTwiceTest, TwoBoxesWithTheSameWordsFailAndTheirNeighboursPass)
{
    using platform::AlertView;
    const QString network = QStringLiteral("网络错误,请稍后重试");
    AlertView::create("提示", network, nullptr, "确定")->show();
    AlertView::create("提示", network, nullptr, "确定")->show();
    AlertView::create("提示", "所选收入不可提现", nullptr, "确定")->show();
    AlertView::create("转账申请提交成功!", network, nullptr, "确定")->show();
    EXPECT_EQ(qorvtest::rules::alertsSaidTwice(), QStringList());
    // The same words with other buttons are a second box.
    AlertView::create("提示", network, nullptr, "取消", {"重试"})->show();
    EXPECT_EQ(qorvtest::rules::alertsSaidTwice(),
              QStringList{QStringLiteral("2 alerts up at once say \"提示\" / \"%1\"").arg(network)});
    AlertView::dismissAll();
    AlertView::create("提示", network, nullptr, "确定")->show();
    EXPECT_EQ(qorvtest::rules::alertsSaidTwice(), QStringList());
}

}  // namespace
