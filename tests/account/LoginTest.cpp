// Login, session keys, automatic login, the update check and logout from inside the tabs.
#include "AccountTestSupport.h"
#include "harness/DarkDesktop.h"
#include "harness/FakeKeyring.h"
#include "harness/SignIn.h"
#include "platform/core/Keyboard.h"

#include "account/AccountKit.h"
#include "account/MyMainViewController.h"
#include "account/RegistViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "account/UpdateCheck.h"
#include "platform/views/AlertView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTest>

#include <functional>
#include <utility>

namespace accounttest {
namespace {

using namespace qorvtest;

class LoginTest : public AccountFixture {};

TEST_F(LoginTest, DemoBrokerLogsInStoresTheSessionAndOpensTheTabs)
{
    startLogin();
    ASSERT_FALSE(alertShown());
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    EXPECT_TRUE(inTabs());
    EXPECT_EQ(stored("lusername"), kDemoPhone);
    EXPECT_EQ(stored("pa"), kDemoPassword);
    EXPECT_EQ(stored("lpassword"), support::ValidateHelper::myThreedMD5(kDemoPassword));
    EXPECT_FALSE(stored("usercod").isEmpty());
    EXPECT_FALSE(stored("luserid").isEmpty());
    EXPECT_FALSE(stored("servicetel").isEmpty());
    EXPECT_FALSE(stored("markCode").isEmpty());
}

TEST_F(LoginTest, RefusalsAndFailedExchanges)
{
    startLogin();
    struct Case {
        QString name, password;
        std::optional<devserver::Fault> fault;
        QString hudError, alertMessage;
    } cases[] = {
        {"", "", {}, "请输入登录账号", ""},
        {kDemoPhone, "", {}, "请输入账号密码", ""},
        {kDemoPhone, "wrong-one", {}, "", "用户名或密码错误"},
        {kDemoPhone, kDemoPassword, [] { devserver::Fault f; f.httpStatus = 500; return f; }(), "", "网络错误,请稍后重试"},
        {kDemoPhone, kDemoPassword, [] { devserver::Fault f; f.drop = true; return f; }(), "", "网络错误,请稍后重试"},
        // A 2xx body that is no JSON object is no answer: a failed exchange, not an empty "提示".
        {kDemoPhone, kDemoPassword, [] { devserver::Fault f; f.body = devserver::Fault::Body::NotJson; return f; }(), "", "网络错误,请稍后重试"},
        {kDemoPhone, kDemoPassword, [] { devserver::Fault f; f.body = devserver::Fault::Body::JsonList; return f; }(), "", "网络错误,请稍后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "/" + c.password).toStdString());
        server().clearFaults();
        if (c.fault) server().setFault("user/login", *c.fault);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        const int before = server().requestCount("user/login");
        typeLogin(c.name, c.password);
        login->loginAction();
        if (!c.hudError.isEmpty()) {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), c.hudError);
            EXPECT_EQ(server().requestCount("user/login"), before);
        } else {
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alertMessage);
            // Sent once, also over a connection closed unanswered.
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(server().requestCount("user/login"), before + 1);
        }
        EXPECT_FALSE(inTabs());
    }
}

// The server closes a number's logins after ten failures; the broker reads its own words why.
TEST_F(LoginTest, TheServersLockAfterRepeatedFailuresIsShown)
{
    startLogin();
    const QString number = "13700009999";
    for (int i = 0; i < 11; ++i) {
        platform::AlertView::dismissAll();
        typeLogin(number, "wrong-one");
        login->loginAction();
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), i < 10 ? "用户名或密码错误" : "登录失败次数过多,请15分钟后再试") << i;
    }
    EXPECT_FALSE(inTabs());
}

// The sign-in and the registration numbers are a phone's, though their keys are a number pad's: a
// number pasted with its country code, as a contact card or a message writes it, loses the code.
TEST_F(LoginTest, APhoneNumberPastedWithItsCountryCodeLosesIt)
{
    startLogin();
    const auto pasteInto = [](platform::TextField* field, const char* text) {
        if (!tap(field)) return QStringLiteral("not reached");
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        key(Qt::Key_V, Qt::ControlModifier);
        return field->text();
    };
    EXPECT_EQ(pasteInto(login->userName(), "+86 138 0013 8000"), kDemoPhone);
    EXPECT_EQ(pasteInto(login->userName(), "0086 13800138000"), kDemoPhone);
    ASSERT_TRUE(tapButton("注册账号"));
    auto regist = waitForTop<account::RegistViewController>(nav);
    ASSERT_TRUE(regist);
    EXPECT_EQ(pasteInto(regist->numberField(), "+86 139-1234-0021"), "13912340021");
}

// A click in the mobile field lifts the form only when an on-screen keyboard comes up; on a
// desktop the next click meant for the password field must still land on it.
TEST_F(LoginTest, TheFormMovesForAnOnScreenKeyboardOnly)
{
    startLogin();
    ASSERT_TRUE(tap(login->userName()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(login->view()->frame().y(), 0);
    ASSERT_TRUE(tap(login->userPasswrod()));
    EXPECT_TRUE(login->userPasswrod()->hasFocus());
    EXPECT_EQ(login->view()->frame().y(), 0);
    login->textFieldShouldReturn(*login->userPasswrod());

    platform::Keyboard::simulate(216);
    login->userName()->clearFocus();
    ASSERT_TRUE(tap(login->userName()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(login->view()->frame().y(), -100);
}

// Under a dark desktop theme the typed number and the password's placeholder are drawn dark on
// the login screen's white, as under a light one.
TEST_F(LoginTest, TheTypedNumberAndThePlaceholderAreDarkUnderADarkDesktop)
{
    DarkDesktop dark;
    startLogin();
    typeInto(login->userName(), kDemoPhone);
    ASSERT_TRUE(tap(login->userPasswrod()));
    ASSERT_EQ(login->userName()->text(), kDemoPhone);
    const Ink number = inkOf(drawnOver(login->view(), login->userName()));
    const Ink placeholder = inkOf(drawnOver(login->view(), login->userPasswrod()));
    // Far more than a caret's worth of dark pixels: the characters themselves.
    EXPECT_GT(number.darkPixels, 40);
    EXPECT_LT(number.darkest, 60);
    EXPECT_GT(placeholder.darkPixels, 40);
}

// The edit menus of the login form, the password's too, look alike under a dark desktop: opaque in
// the app's light colours, each action readable with its access key and its shortcut beside it.
TEST_F(LoginTest, TheNumbersAndThePasswordsEditMenusLookAlikeUnderADarkDesktop)
{
    DarkDesktop dark;
    startLogin();
    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    for (platform::TextField* field : {login->userName(), login->userPasswrod()}) {
        SCOPED_TRACE(field->placeholderText().toStdString());
        ASSERT_TRUE(tap(field));
        typeKeys(QStringLiteral("138"));
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(fieldMenuIsReadable(field));
    }
}

// Return in the password field is the login button: with an empty password it says so and
// leaves the keys there; once both are filled it signs in.
TEST_F(LoginTest, ReturnInThePasswordFieldSignsInWhenBothFieldsAreFilled)
{
    startLogin();
    const int before = server().requestCount("user/login");
    login->userName()->setText(kDemoPhone);
    ASSERT_TRUE(tap(login->userPasswrod()));
    QTest::keyClick(login->userPasswrod(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("user/login"), before);
    EXPECT_EQ(hudStatus(), "请输入账号密码");
    EXPECT_TRUE(login->userPasswrod()->hasFocus());

    QTest::keyClicks(login->userPasswrod(), kDemoPassword);
    QTest::keyClick(login->userPasswrod(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return inTabs(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("user/login"), before + 1);
}

// A sign-in by keys alone, as a desktop person makes it: Return in the mobile field moves on to
// the password, Return there signs in. Refused, or failed on the way, the answer's alert takes
// the next Return; the password then has the keys with its text selected, so what is typed next
// replaces it and Return tries again. Signed in, the form under the tabs keeps no keys.
TEST_F(LoginTest, AfterAFailedSignInTypedKeysReplaceThePasswordAndReturnSignsIn)
{
    struct Case {
        const char* label;
        const char* typed;
        std::optional<devserver::Fault> fault;
        const char* message;
    } cases[] = {
        {"a wrong password", "wrong-one", {}, "用户名或密码错误"},
        {"a failed exchange", kDemoPassword, fault([](devserver::Fault& f) { f.httpStatus = 500; }), "网络错误,请稍后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        startLogin();
        ASSERT_FALSE(inTabs());
        ASSERT_TRUE(tap(login->userName()));
        typeKeys(kDemoPhone);
        key(Qt::Key_Return);
        ASSERT_EQ(focusedField(), "请输入密码");
        typeKeys(c.typed);
        if (c.fault) server().setFault("user/login", *c.fault);
        const int before = server().requestCount("user/login");
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), c.message);
        server().clearFaults();
        key(Qt::Key_Return);
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(focusedField(), "请输入密码");
        EXPECT_EQ(login->userPasswrod()->selectedText(), c.typed);

        typeKeys(kDemoPassword);
        EXPECT_EQ(login->userPasswrod()->text(), kDemoPassword);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/login"), before + 2);
        EXPECT_EQ(focusedField(), "nothing");
        platform::NotificationCenter::defaultCenter().post("LOGINOUT");
        processEvents();
    }
}

TEST_F(LoginTest, AcceptedAnswerWithoutDataKeepsThePreviousSession)
{
    support::SettingsStore::instance().write("usercod", "previous-session");
    startLogin();
    server().setFault("user/login", [] { devserver::Fault f; f.body = devserver::Fault::Body::NullData; return f; }());
    loginAndWait(kDemoPhone, kDemoPassword);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "数据有误,请重新登录!");
    EXPECT_EQ(stored("usercod"), "previous-session");
    EXPECT_FALSE(inTabs());
}

TEST_F(LoginTest, LogoutFromSettingsInsideTheTabsDetachesTheContainerAndBlanksTheSession)
{
    startLogin();
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    const QString serviceTel = stored("servicetel");
    std::weak_ptr<platform::ViewController> container = login->customTabBarCtrl();
    auto settings = std::make_shared<account::SystemSettingsMainViewController>();
    login->customTabBarCtrl()->setSelectedIndex(2);
    auto meNav = std::dynamic_pointer_cast<platform::NavigationController>(
        login->customTabBarCtrl()->viewControllers().at(2));
    ASSERT_TRUE(meNav);
    meNav->pushViewController(settings, false);
    ASSERT_TRUE(waitUntilIdle());
    // The Me page's profile load blocks touches until it is answered.
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    ASSERT_TRUE(tapButton("退出账号"));
    // Gone from the login screen at once, destroyed after the tap's handler.
    EXPECT_FALSE(inTabs());
    processEvents();
    settings.reset();
    meNav.reset();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(container.expired());
    for (const char* key : {"lusername", "lpassword", "luserid", "lname", "lnickname", "lphone", "usercod", "pa"})
        EXPECT_EQ(stored(key), "") << key;
    EXPECT_EQ(stored("servicetel"), serviceTel);
    EXPECT_TRUE(login->userName()->text().isEmpty());
    EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
    // The keys come back to the form as at start: what is typed goes into the number.
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClicks(keys, "138");
    EXPECT_EQ(login->userName()->text(), "138");
    login->userName()->setText(QString());
    // A later login builds fresh tabs.
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    EXPECT_TRUE(inTabs());
}

TEST_F(LoginTest, StoredCredentialsOpenTheTabsWithoutALoginRequest)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    const int before = server().requestCount("user/login");
    startLogin();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(inTabs());
    EXPECT_EQ(server().requestCount("user/login"), before);
}

TEST_F(LoginTest, ALateVersionAnswerAfterASignInByHandKeepsTheScreensInUse)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    // The version answer is held back until the broker has signed in and opened a tab.
    server().setFault("common/updateapp", [] { devserver::Fault f; f.held = true; return f; }());
    login = std::make_shared<account::LoginViewController>();
    nav = platform::NavigationController::create(login);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitFor([&] { return server().heldAnswers("common/updateapp") == 1; }));
    ASSERT_FALSE(login->isUpdateCheckDone());
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    ASSERT_TRUE(inTabs());
    const auto tabs = login->customTabBarCtrl();
    tabs->setSelectedIndex(2);
    processEvents();
    ASSERT_FALSE(login->isUpdateCheckDone());
    server().clearFaults();
    ASSERT_TRUE(waitFor([&] { return login->isUpdateCheckDone(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(login->customTabBarCtrl(), tabs);
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

// Once the broker has begun signing in by hand, a version answer that comes later (or the check's
// failure) leaves the form to them: the stored session opens no tabs under their login, whose
// own answer is what they read.
TEST_F(LoginTest, AVersionAnswerAfterTheBrokerBeganByHandOpensNoTabs)
{
    enum class Began { TapThePassword, WrongPasswordAnswered };
    struct Row {
        const char* name;
        Began began;
        bool checkFails;
    } rows[] = {
        {"the password field tapped, then the version answer", Began::TapThePassword, false},
        {"a wrong password answered, then the version answer", Began::WrongPasswordAnswered, false},
        {"a wrong password answered, then the version check fails", Began::WrongPasswordAnswered, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        // The screens of the row before leave the window first.
        login.reset();
        nav.reset();
        app().setRootViewController(nullptr);
        processEvents();
        support::SettingsStore::instance().write("lusername", kDemoPhone);
        support::SettingsStore::instance().write("pa", kDemoPassword);
        // Held back until the broker has begun, and past the login's own answer.
        devserver::Fault late;
        late.held = true;
        late.drop = row.checkFails;
        server().setFault("common/updateapp", late);
        login = std::make_shared<account::LoginViewController>();
        nav = platform::NavigationController::create(login);
        app().setRootViewController(nav);
        ASSERT_TRUE(waitFor([&] { return server().heldAnswers("common/updateapp") == 1; }));
        ASSERT_FALSE(login->isUpdateCheckDone());
        if (row.began == Began::TapThePassword) {
            ASSERT_TRUE(tap(login->userPasswrod()));
        } else {
            ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, "wrong-one"));
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertMessage(), "用户名或密码错误");
            ASSERT_FALSE(login->isUpdateCheckDone()) << "the version answer came before the login answer";
        }
        ASSERT_TRUE(waitFor([&] { return server().heldAnswers("common/updateapp") == 1; }));
        server().releaseHeld("common/updateapp");
        ASSERT_TRUE(waitFor([&] { return login->isUpdateCheckDone(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(inTabs());
        if (row.began == Began::WrongPasswordAnswered) {
            EXPECT_EQ(alertMessage(), "用户名或密码错误");
            ASSERT_TRUE(tapAlertButton("确定"));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_FALSE(inTabs());
        }
        server().clearFaults();
    }
}

// A keyring slow to answer: it holds the secrets stored before, and reads give them only once it
// has answered (keys written meanwhile read as written, as in the keyring store).
class LateKeyring : public platform::SecretStore {
public:
    explicit LateKeyring(std::shared_ptr<platform::MemorySecretStore> kept) : m_kept(std::move(kept)) {}
    std::optional<QString> read(const QString& key) override
    {
        if (!m_answered && !m_written.contains(key)) return std::nullopt;
        return m_kept->read(key);
    }
    bool write(const QString& key, const QString& text) override
    {
        m_written.insert(key);
        return m_kept->write(key, text);
    }
    bool remove(const QString& key) override
    {
        m_written.insert(key);
        return m_kept->remove(key);
    }
    void load(const QStringList&, std::function<void()> done) override { m_done = std::move(done); }
    // The keyring answers; one that gave up answers with nothing, its secrets held in memory only.
    void answer(bool gaveUp = false)
    {
        if (gaveUp) m_kept = std::make_shared<platform::MemorySecretStore>();
        m_answered = true;
        if (auto done = std::exchange(m_done, nullptr)) done();
    }

private:
    std::shared_ptr<platform::MemorySecretStore> m_kept;
    QSet<QString> m_written;
    bool m_answered = false;
    std::function<void()> m_done;
};

class LateKeyringTest : public AccountFixture {
protected:
    // The broker signed in on an earlier run; this run's keyring answers when told.
    std::shared_ptr<LateKeyring> storedSignInBehindALateKeyring()
    {
        auto& store = support::SettingsStore::instance();
        auto kept = std::make_shared<platform::MemorySecretStore>();
        store.open(dataDir() + "/settings.json", kept);
        support::Session::signIn(kDemoPhone, kDemoPassword, QJsonObject{{"userid", "1"}});
        auto keyring = std::make_shared<LateKeyring>(kept);
        store.open(dataDir() + "/settings.json", keyring);
        return keyring;
    }
    static bool waitingIndicatorShown()
    {
        return hudKind() == "spinner" && hudStatus() == "正在登录,请稍候..." && !platform::ProgressHUD::isBlocking();
    }
};

TEST_F(LateKeyringTest, StoredSecretsThatArriveLateSignInAutomatically)
{
    auto keyring = storedSignInBehindALateKeyring();
    const int before = server().requestCount("user/login");
    startLogin();
    // The version check allows the automatic sign-in; it waits for the password, over a usable form.
    EXPECT_FALSE(inTabs());
    EXPECT_EQ(login->userName()->text(), kDemoPhone);
    EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
    EXPECT_TRUE(waitingIndicatorShown());

    keyring->answer();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(inTabs());
    EXPECT_EQ(login->userPasswrod()->text(), kDemoPassword);
    EXPECT_EQ(server().requestCount("user/login"), before);
    EXPECT_FALSE(waitingIndicatorShown());
}

TEST_F(LateKeyringTest, NoAutomaticSignInFollowsOnceTheBrokerBeganByHandOrTheKeyringGaveUp)
{
    enum class Before { TapTheName, TypeAndSignIn, OpenRegistration, OpenRecovery, Nothing };
    struct Row {
        const char* name;
        Before before;
        bool keyringGivesUp;
        QString passwordAfter;
    } rows[] = {
        {"the broker taps the name field", Before::TapTheName, false, ""},
        {"the broker signs in by hand with a wrong password", Before::TypeAndSignIn, false, "wrong-one"},
        // Whoever registers or recovers a password is not the broker whose session is stored.
        {"the broker opens registration", Before::OpenRegistration, false, ""},
        {"the broker opens password recovery", Before::OpenRecovery, false, ""},
        {"the keyring gives up", Before::Nothing, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        auto keyring = storedSignInBehindALateKeyring();
        startLogin();
        ASSERT_TRUE(waitingIndicatorShown());
        if (row.before == Before::TapTheName) {
            ASSERT_TRUE(tap(login->userName()));
            EXPECT_TRUE(login->userName()->hasFocus());
            EXPECT_FALSE(waitingIndicatorShown());
        } else if (row.before == Before::TypeAndSignIn) {
            ASSERT_TRUE(tap(login->userPasswrod()));
            QTest::keyClicks(login->userPasswrod(), "wrong-one");
            ASSERT_TRUE(tap(login->loginBtn()));
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertMessage(), "用户名或密码错误");
            ASSERT_TRUE(tapAlertButton("确定"));
        } else if (row.before == Before::OpenRegistration || row.before == Before::OpenRecovery) {
            ASSERT_TRUE(tapButton(row.before == Before::OpenRegistration ? "注册账号" : "忘记密码?"));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_NE(nav->topViewController(), login);
            EXPECT_FALSE(waitingIndicatorShown());
        }
        const auto screenOnTop = nav->topViewController();
        keyring->answer(row.keyringGivesUp);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(inTabs());
        EXPECT_EQ(nav->topViewController(), screenOnTop);
        EXPECT_EQ(login->userPasswrod()->text(), row.passwordAfter);
        EXPECT_FALSE(waitingIndicatorShown());
        // Back on the login screen, the form is still the broker's to fill.
        nav->popToRootViewController(false);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(inTabs());
    }
}

// The desktop's keyring hangs as this run starts, so the store gives up on it and keeps the
// secrets in memory. What the broker does meanwhile (a new sign-in, a sign-out) must still reach
// the keyring once it answers again, or the next start would sign in with the secrets of before.
class KeyringSilentAtStartTest : public AccountFixture {
protected:
    // One start of the app on this case's settings file and keyring.
    std::shared_ptr<platform::KeychainSecretStore> openStore(platform::KeychainSecretStore::Timing timing = {})
    {
        auto store = std::make_shared<platform::KeychainSecretStore>("qorvagent-test", keyring, timing);
        support::SettingsStore::instance().open(dataDir() + "/keyring-case/settings.json", store);
        return store;
    }
    void restart()
    {
        login.reset();
        nav.reset();
        startLogin();
        ASSERT_TRUE(waitFor([] { return support::SettingsStore::instance().secretsLoaded(); }));
        processEvents();
    }
    // Signed out from the Me tab's settings, as the broker does it.
    void signOutFromSettings()
    {
        auto tabs = login->customTabBarCtrl();
        ASSERT_TRUE(tabs);
        ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(2)));
        auto meNav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
        ASSERT_TRUE(meNav);
        auto me = std::dynamic_pointer_cast<account::MyMainViewController>(meNav->viewControllers().front());
        ASSERT_TRUE(me);
        ASSERT_TRUE(waitFor([&] { return me->mainTable() && me->mainTable()->cellForRowAtIndexPath(platform::IndexPath::forRow(4, 1)); }));
        ASSERT_TRUE(tap(me->mainTable()->cellForRowAtIndexPath(platform::IndexPath::forRow(4, 1))));
        ASSERT_TRUE(waitForTop<account::SystemSettingsMainViewController>(meNav));
        ASSERT_TRUE(tapButton("退出账号"));
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_FALSE(inTabs());
    }

    std::shared_ptr<qorvtest::FakeKeyring> keyring = std::make_shared<qorvtest::FakeKeyring>();
};

TEST_F(KeyringSilentAtStartTest, ChangesMadeWhileTheKeyringIsSilentReachItAndTheNextStartUsesThem)
{
    const QString previousPhone = "13900139000";
    struct Row {
        const char* name;
        bool signOut;
        qorvtest::FakeKeyring::Held held;
    } rows[] = {
        {"signed out, the keyring answers its held questions", true, qorvtest::FakeKeyring::Held::Answered},
        {"signed out, the keyring lost its questions and is asked again", true, qorvtest::FakeKeyring::Held::Lost},
        {"signed in anew, the keyring answers its held questions", false, qorvtest::FakeKeyring::Held::Answered},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        keyring = std::make_shared<qorvtest::FakeKeyring>();
        QFile::remove(dataDir() + "/keyring-case/settings.json");

        // An earlier run: another broker signed in, and the keyring took the secrets.
        {
            auto before = openStore();
            support::Session::signIn(previousPhone, "previous_pw1", QJsonObject{{"userid", "9"}});
            support::SettingsStore::instance().write("usercod", "previous-session");
            ASSERT_TRUE(waitFor([&] { return !before->busy(); }));
            ASSERT_TRUE(keyring->value("qorvagent-test", "usercod").value_or("").contains("previous-session"));
        }

        // This run: the keyring hangs from the start; the store gives up on it quickly.
        keyring->fallSilent();
        auto store = openStore({200, 200, 200});
        restart();
        ASSERT_TRUE(waitFor([&] { return store->usingMemoryFallback(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(inTabs());
        EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
        ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, kDemoPassword));
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
        const QString session = stored("usercod");
        ASSERT_FALSE(session.isEmpty());
        if (row.signOut) signOutFromSettings();
        EXPECT_TRUE(store->hasUndeliveredChanges());

        // The keyring answers again before the run ends.
        keyring->answerAgain(row.held);
        ASSERT_TRUE(waitFor([&] { return !store->busy() && !store->hasUndeliveredChanges(); }));
        store->flush();
        store.reset();

        // The next start, with a keyring that answers at once.
        openStore();
        restart();
        if (row.signOut) {
            EXPECT_FALSE(inTabs());
            EXPECT_TRUE(login->userName()->text().isEmpty());
            EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
            EXPECT_EQ(stored("usercod"), "");
            EXPECT_EQ(stored("pa"), "");
        } else {
            // Signed in automatically, as the broker who signed in last, with their session.
            EXPECT_TRUE(inTabs());
            EXPECT_EQ(login->userName()->text(), kDemoPhone);
            EXPECT_EQ(login->userPasswrod()->text(), kDemoPassword);
            EXPECT_EQ(stored("usercod"), session);
        }
    }
}

// The keyring stays silent through a whole run: the broker signs in, out and in again, and the
// app quits with none of it stored. The keyring still holds the secrets of another broker from
// before; the next start must not use them.
TEST_F(KeyringSilentAtStartTest, TheNextStartNeverUsesSecretsTheKeyringDidNotTake)
{
    {
        auto before = openStore();
        support::Session::signIn("13900139000", "previous_pw1", QJsonObject{{"userid", "9"}});
        support::SettingsStore::instance().write("usercod", "previous-session");
        ASSERT_TRUE(waitFor([&] { return !before->busy(); }));
    }

    keyring->fallSilent();
    auto store = openStore({200, 200, 200});
    restart();
    ASSERT_TRUE(waitFor([&] { return store->usingMemoryFallback(); }));
    for (int signIns = 0; signIns < 2; ++signIns) {
        if (signIns > 0) signOutFromSettings();
        ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, kDemoPassword));
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
    }
    // The app quits; the keyring's service is restarted later and has lost the run's questions.
    store->flush();
    store.reset();
    keyring->answerAgain(qorvtest::FakeKeyring::Held::Lost);

    const size_t requestsBefore = server().requests().size();
    auto next = openStore();
    restart();
    EXPECT_FALSE(inTabs());
    EXPECT_EQ(login->userName()->text(), kDemoPhone);
    EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
    const std::vector<devserver::LoggedRequest> requests = server().requests();
    ASSERT_GT(requests.size(), requestsBefore);  // the update check, at least
    for (size_t i = requestsBefore; i < requests.size(); ++i)
        EXPECT_NE(requests[i].session, "previous-session") << requests[i].path;
    // What the keyring held for them is gone from it too.
    ASSERT_TRUE(waitFor([&] { return !next->busy(); }));
    EXPECT_FALSE(keyring->value("qorvagent-test", "usercod").has_value());
    EXPECT_FALSE(keyring->value("qorvagent-test", "pa").has_value());

    // Signed in by hand, the broker is remembered again from the start after.
    ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, kDemoPassword));
    ASSERT_TRUE(waitFor([&] { return inTabs(); }));
    ASSERT_TRUE(waitFor([&] { return !next->busy(); }));
    next.reset();
    openStore();
    restart();
    EXPECT_TRUE(inTabs());
    EXPECT_EQ(login->userPasswrod()->text(), kDemoPassword);
}

// The person dismissed the keyring's password prompt. The app does not bring it back by itself
// (it would come up over the app and take the keys typed for it); the next sign-in asks again.
// A person often reads the prompt for longer than the app waits for the keyring: that "no" comes
// late, and counts as much.
TEST_F(KeyringSilentAtStartTest, ARefusedKeyringIsAskedAgainOnlyAtTheNextSignIn)
{
    const struct Row {
        const char* name;
        bool late;
    } rows[] = {
        {"the prompt dismissed at once", false},
        {"the prompt dismissed after the app stopped waiting for it", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::AlertView::dismissAll();
        keyring = std::make_shared<qorvtest::FakeKeyring>();
        QFile::remove(dataDir() + "/keyring-case/settings.json");
        // A schedule far shorter than the app's, so that a retry would come within the pause.
        auto store = openStore({100, 150, 150});
        restart();
        if (row.late)
            keyring->fallSilent();
        keyring->setRefusing(true);
        ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, kDemoPassword));
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
        if (row.late) {
            // The app stops waiting; then the person dismisses the prompt.
            ASSERT_TRUE(waitFor([&] { return store->hasUndeliveredChanges(); }));
            keyring->answerAgain(qorvtest::FakeKeyring::Held::Answered);
        }
        // The store asks again only on its retry timer: with none armed once what the sign-in
        // posted has run, nothing will ask before the next sign-in.
        ASSERT_TRUE(qorvtest::waitForPostedEvents());
        const int asked = keyring->questionCount();
        EXPECT_FALSE(store->retryScheduled());

        // This time the person gives the keyring its password.
        keyring->setRefusing(false);
        signOutFromSettings();
        ASSERT_TRUE(qorvtest::waitForPostedEvents());
        EXPECT_FALSE(store->retryScheduled());
        EXPECT_EQ(keyring->questionCount(), asked);
        ASSERT_TRUE(qorvtest::signIn(*login, kDemoPhone, kDemoPassword));
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
        ASSERT_TRUE(waitFor([&] { return !store->busy() && !store->hasUndeliveredChanges(); }));
        EXPECT_TRUE(keyring->value("qorvagent-test", "pa").value_or("").contains(kDemoPassword));
        signOutFromSettings();
    }
}

TEST_F(LoginTest, StoredNameWithoutPasswordStaysOnTheLoginScreen)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    startLogin();
    EXPECT_FALSE(inTabs());
}

TEST_F(LoginTest, AnotherBrokersLoginClearsTheStoredPictureAndDeclaration)
{
    startLogin();
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    // What the shop page stores for the broker signed in.
    support::Session::storeShopProfile(
        QJsonObject{{"headimg", "http://127.0.0.1/upload/avatar/1.jpg"}, {"declaration", "专注成都新房五年"}});
    struct Step {
        const char* phone;
        QString headimg, declaration;
    } steps[] = {
        {kDemoPhone, "http://127.0.0.1/upload/avatar/1.jpg", "专注成都新房五年"},  // the same broker keeps them
        {"13900139000", "", ""},                                                  // another broker does not see them
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.phone);
        login->loginOut("LOGINOUT");
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(stored("declaration"), "专注成都新房五年");  // logout keeps them
        ASSERT_TRUE(loginAndWait(s.phone, kDemoPassword));
        ASSERT_TRUE(inTabs());
        EXPECT_EQ(stored("headimg"), s.headimg);
        EXPECT_EQ(stored("declaration"), s.declaration);
    }
}

TEST_F(LoginTest, FailedUpdateExchangeStillLogsInAutomatically)
{
    server().setFault("common/updateapp", [] { devserver::Fault f; f.drop = true; return f; }());
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    const int checks = server().requestCount("common/updateapp");
    startLogin();
    waitFor([&] { return inTabs(); });
    EXPECT_TRUE(inTabs());
    // The check went out once, also over a connection closed unanswered.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("common/updateapp"), checks + 1);
}

TEST_F(LoginTest, RefusedUpdateAnswerShowsItsMessageAndNoTabs)
{
    server().setFault("common/updateapp", [] { devserver::Fault f; f.errcode = 1001; return f; }());
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    startLogin();
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), devserver::kRefusalMessage);
    EXPECT_FALSE(inTabs());
    EXPECT_FALSE(alertShown());
}

// A captive portal's page as the version answer: the mark says the network went wrong, not nothing.
TEST_F(LoginTest, AnUpdateAnswerThatIsNoJsonShowsTheNetworkErrorAndNoTabs)
{
    server().setFault("common/updateapp", [] { devserver::Fault f; f.body = devserver::Fault::Body::NotJson; return f; }());
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    startLogin();
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "网络错误,请稍后重试");
    EXPECT_FALSE(inTabs());
    EXPECT_FALSE(alertShown());
}

class OptionalUpdateTest : public AccountFixture {
protected:
    void SetUp() override
    {
        version = "1.0.14.0";  // older versions are offered too
        AccountFixture::SetUp();
    }
};

TEST_F(OptionalUpdateTest, DifferentVersionOffersTheUpdateAndLoginStaysPossible)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    startLogin();
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "更新提示");
    EXPECT_EQ(alertMessage(), "当前有新版本,是否更新？");
    EXPECT_FALSE(inTabs());
    EXPECT_FALSE(support::SettingsStore::instance().flag("lconstraint"));
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_FALSE(app().urlOpener().requests().isEmpty());
    EXPECT_EQ(app().urlOpener().requests().last().toString(), "http://127.0.0.1/download/qorvagent");
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    EXPECT_TRUE(inTabs());
}

class ForcedUpdateTest : public AccountFixture {
protected:
    void SetUp() override
    {
        version = "1.0.16.0";
        constraint = 1;
        AccountFixture::SetUp();
    }
};

TEST_F(ForcedUpdateTest, ForcedUpdateRefusesEveryLoginWithoutARequest)
{
    startLogin();
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "当前有新版本,立即更新");
    EXPECT_TRUE(support::SettingsStore::instance().flag("lconstraint"));
    tapAlertButton("立刻更新");
    const int before = server().requestCount("user/login");
    typeLogin(kDemoPhone, kDemoPassword);
    login->loginAction();
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "您正在使用的版本已过期,必须更新后再使用!");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("user/login"), before);
}

class SiblingAppTest : public AccountFixture {
protected:
    void SetUp() override
    {
        bundleId = "com.velmo.Wendrix";
        AccountFixture::SetUp();
    }
};

TEST_F(SiblingAppTest, SkipsTheUpdateCheckAndLogsInFromStoredCredentials)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("pa", kDemoPassword);
    const int before = server().requestCount("common/updateapp");
    startLogin();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("common/updateapp"), before);
    EXPECT_TRUE(inTabs());
}

TEST(UpdateDecisionTest, ReadsTheAnswerAsTheCheckDoes)
{
    using K = account::UpdateDecision::Kind;
    struct Case {
        const char* json;
        K kind;
    } cases[] = {
        {R"({"data":{"version":"1.0.15.2","url":"u"}})", K::Current},
        {R"({"data":{"version":"1.0.15.3","constraint":1}})", K::Forced},
        {R"({"data":{"version":"1.0.15.3","constraint":"1"}})", K::Forced},
        {R"({"data":{"version":"0.9"}})", K::Optional},
        {R"({"data":{}})", K::Optional},
        {R"({"data":null,"message":"m"})", K::ErrorMark},
        {R"({"errcode":1001,"data":{"version":"1.0.15.2"}})", K::ErrorMark},
        {R"({})", K::ErrorMark},
    };
    for (const auto& c : cases) {
        const auto obj = QJsonDocument::fromJson(c.json).object();
        EXPECT_EQ(account::decideUpdate(obj).kind, c.kind) << c.json;
    }
    EXPECT_EQ(account::decideUpdate(std::nullopt).kind, K::ErrorMark);
}

}  // namespace
}  // namespace accounttest
