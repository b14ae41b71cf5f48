// Changing the password, resetting it from the account-security menu, and recovering a forgotten
// one from the login screen; each ends signed out and the new password logs in.
#include "AccountTestSupport.h"

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/FPwdSetViewController.h"
#include "account/FindbackPwdViewController.h"
#include "account/PwdSetViewController.h"
#include "account/RegistViewController.h"
#include "account/ResultViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "ui/CustomTabBar.h"
#include "platform/views/ProgressHUD.h"
#include "harness/Services.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"

namespace accounttest {
namespace {

using namespace qorvtest;

const QString kNewPassword = "fresh_pass9";

class PasswordTest : public AccountFixture {
protected:
    void SetUp() override
    {
        // Each test changes the demo broker's password on a server of its own, a fresh one on
        // each repeat.
        static int runs = 0;
        serverTag = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral("-") +
                    QString::fromStdString(std::to_string(++runs));
        AccountFixture::SetUp();
    }
    void TearDown() override
    {
        meNav.reset();
        AccountFixture::TearDown();
    }
    // Signed in, on the account-security menu of the Me tab's settings.
    std::shared_ptr<account::AccountsOrSecurityMainViewController> openSecurityMenu()
    {
        // Signed out first: a case that set the password back has ended the sessions of the one
        // before, and an automatic sign-in on one of them would end it under the form.
        support::Session::signOut();
        meNav = signInToMeTab();
        if (!meNav) return nullptr;
        meNav->pushViewController(std::make_shared<account::SystemSettingsMainViewController>(), false);
        auto settings = std::dynamic_pointer_cast<account::SystemSettingsMainViewController>(meNav->topViewController());
        settings->didSelectRow(0, 0);
        processEvents();
        return std::dynamic_pointer_cast<account::AccountsOrSecurityMainViewController>(meNav->topViewController());
    }
    // Sends for a code on the step and waits until its answer is taken: the countdown runs and the
    // sending spinner is gone (a note that the code was sent stays until the clock moves on).
    QString requestCode(account::CodeStepViewController& step, const QString& phone)
    {
        step.sendPhoneCodeAction();
        if (!waitFor([&] { return step.isCountingDown() && hudKind() != "spinner"; })) return QString();
        return QString::fromStdString(server().lastSmsCode(phone.toStdString()));
    }
    void expectSignedOutThenNewPasswordWorks()
    {
        ASSERT_TRUE(waitFor([&] { return !inTabs(); }));
        EXPECT_TRUE(login->userName()->text().isEmpty());
        EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
        EXPECT_EQ(stored("usercod"), "");
        processEvents();
        platform::ProgressHUD::reset();
        platform::AlertView::dismissAll();
        ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
        EXPECT_FALSE(inTabs());  // the old password is refused
        ASSERT_TRUE(alertShown());
        platform::AlertView::dismissAll();
        ASSERT_TRUE(loginAndWait(kDemoPhone, kNewPassword));
        EXPECT_TRUE(inTabs());
    }

    std::shared_ptr<platform::NavigationController> meNav;
};

TEST_F(PasswordTest, ChangeRefusesBadInputAndServerRefusalsThenSignsOutOnSuccess)
{
    auto menu = openSecurityMenu();
    ASSERT_TRUE(menu);
    menu->didSelectRow(1);
    processEvents();
    auto form = std::dynamic_pointer_cast<account::loginPassWordViewController>(meNav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "修改登录密码");

    const QString rule = "密码格式:以字母开头，长度在6~18之间，只能包含字符、数字和下划线";
    struct Case {
        QString oldPw, newPw, again;
        std::optional<devserver::Fault> fault;
        QString error;          // the progress indicator's error
        QString alert;          // or an alert
        bool sent;
    } cases[] = {
        {"", kNewPassword, kNewPassword, {}, "请输入旧密码", "", false},
        {kDemoPassword, "", kNewPassword, {}, "请输入新密码", "", false},
        {kDemoPassword, kNewPassword, "", {}, "请输入新密码", "", false},
        {kDemoPassword, kNewPassword, kNewPassword + "x", {}, "两次密码输入不一致，请重来", "", false},
        {kDemoPassword, "9starts_with_digit", "9starts_with_digit", {}, rule, "", false},
        {"not-the-old-one", kNewPassword, kNewPassword, {}, "原密码错误", "", true},
        {kDemoPassword, kNewPassword, kNewPassword, [] { devserver::Fault f; f.drop = true; return f; }(), "",
         "网络错误...", true},
        // A success status whose body is no JSON object (a captive portal's page) is a failed exchange.
        {kDemoPassword, kNewPassword, kNewPassword, [] { devserver::Fault f; f.body = devserver::Fault::Body::NotJson; return f; }(),
         "", "网络错误...", true},
        {kDemoPassword, kNewPassword, kNewPassword, [] { devserver::Fault f; f.body = devserver::Fault::Body::JsonList; return f; }(),
         "", "网络错误...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.oldPw + "/" + c.newPw + "/" + c.again).toStdString());
        server().clearFaults();
        if (c.fault) server().setFault("user/changepassword", *c.fault);
        platform::ProgressHUD::reset();
        platform::AlertView::dismissAll();
        form->oldPWField()->setText(c.oldPw);
        form->newPWField()->setText(c.newPw);
        form->newPWAGField()->setText(c.again);
        const int before = server().requestCount("user/changepassword");
        form->buttonClick();
        if (c.sent) waitFor([&] { return server().requestCount("user/changepassword") > before; });
        if (!c.error.isEmpty()) {
            ASSERT_TRUE(waitFor([] { return hudKind() == "error"; }));
            EXPECT_EQ(hudStatus(), c.error);
        } else {
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertMessage(), c.alert);
        }
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/changepassword"), before + (c.sent ? 1 : 0));
        EXPECT_TRUE(inTabs());
        EXPECT_EQ(form->oldPWField()->text(), c.oldPw);  // a refusal keeps what was typed
    }
    server().clearFaults();
    platform::AlertView::dismissAll();
    form->oldPWField()->setText(kDemoPassword);
    form->newPWField()->setText(kNewPassword);
    form->newPWAGField()->setText(kNewPassword);
    form->buttonClick();
    ASSERT_TRUE(waitFor([] { return hudKind() == "success"; }));
    EXPECT_EQ(hudStatus(), "已保存");
    expectSignedOutThenNewPasswordWorks();
}

// 确认修改 again after the answer was lost. When the server had changed the password (and ended the
// broker's sessions), the repeat is refused for the old one: the app learns, by signing in with the
// new password, that it is in effect, says "已保存" and leaves the broker at the login, once. When
// the server never got the first, the repeat changes it. A repeat refused while the old password
// still holds keeps the server's words, the tabs and the stored password.
TEST_F(PasswordTest, AChangeWhoseAnswerWasLostConfirmedAgainEndsAtTheLoginWithTheNewPassword)
{
    const auto fault = [](auto set) { devserver::Fault f; set(f); return f; };
    const struct {
        const char* label;
        devserver::Fault first;
        std::optional<devserver::Fault> repeat;
        bool changed;  // the new password is in effect in the end
    } cases[] = {
        {"answer dropped after the change", fault([](devserver::Fault& f) { f.dropAnswer = true; }), {}, true},
        {"dropped before the server got it", fault([](devserver::Fault& f) { f.drop = true; }), {}, true},
        {"dropped before, the repeat refused", fault([](devserver::Fault& f) { f.drop = true; }),
         fault([](devserver::Fault& f) { f.errcode = 1; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        server().setPassword(kDemoPhone, kDemoPassword);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        auto menu = openSecurityMenu();
        ASSERT_TRUE(menu);
        menu->didSelectRow(1);
        processEvents();
        auto form = std::dynamic_pointer_cast<account::loginPassWordViewController>(meNav->topViewController());
        ASSERT_TRUE(form);
        form->oldPWField()->setText(kDemoPassword);
        form->newPWField()->setText(kNewPassword);
        form->newPWAGField()->setText(kNewPassword);
        server().setFault("user/changepassword", c.first);
        ASSERT_TRUE(tapButton("确认修改", form->view()));
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), "网络错误...");
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0; }));
        server().clearFaults();
        if (c.repeat) server().setFault("user/changepassword", *c.repeat);
        const int changes = server().requestCount("user/changepassword");
        ASSERT_TRUE(tapButton("确认修改", form->view()));
        ASSERT_TRUE(waitFor([] { return hudKind() == "success" || hudKind() == "error"; }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/changepassword"), changes + 1);
        EXPECT_FALSE(alertShown());
        if (c.changed) {
            EXPECT_EQ(hudKind(), "success");
            EXPECT_EQ(hudStatus(), "已保存");
            form.reset();
            expectSignedOutThenNewPasswordWorks();
        } else {
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), devserver::kRefusalMessage);
            ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0 && networkIdle(); }));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_TRUE(inTabs());
            EXPECT_EQ(meNav->topViewController(), form);
            // The requests still carry the password that holds.
            EXPECT_EQ(stored("lpassword"), support::ValidateHelper::myThreedMD5(kDemoPassword));
            EXPECT_EQ(stored("lusername"), kDemoPhone);
        }
        meNav.reset();
    }
}

// 确认修改 whose answer was lost, the broker then going on elsewhere: back and in again to change it
// once more (the same new password or another), or to the feed without a second try; or the server
// took the change only after the app gave up waiting. Whatever the broker does next meets a server
// that ended the old password's sessions: the session ends once, and since the app knows the new
// password typed, signing in with it tells that the change went through: "已保存", the login, and
// the new password signs in. The number is never locked, and nothing after the end carries the old
// password. When the server never got the first, the repeat simply changes it.
TEST_F(PasswordTest, AChangeWhoseAnswerWasLostEndsOnceWhereverTheBrokerGoesNext)
{
    const auto fault = [](auto set) { devserver::Fault f; set(f); return f; };
    enum class Next { AgainAfterBackAndIn, AnotherAfterBackAndIn, ToTheFeed };
    const struct {
        const char* label;
        devserver::Fault first;
        bool takenLate;  // the answer held until the app gave up, the change made after that
        Next next;
    } cases[] = {
        {"answer dropped, the same change after going back and in", fault([](devserver::Fault& f) { f.dropAnswer = true; }),
         false, Next::AgainAfterBackAndIn},
        {"answer dropped, another new password after going back and in",
         fault([](devserver::Fault& f) { f.dropAnswer = true; }), false, Next::AnotherAfterBackAndIn},
        {"answer dropped, not tried again: to the Home tab", fault([](devserver::Fault& f) { f.dropAnswer = true; }),
         false, Next::ToTheFeed},
        {"answer held past the app's wait, taken late; the same change after going back and in",
         fault([](devserver::Fault& f) { f.held = true; }), true, Next::AgainAfterBackAndIn},
        {"dropped before the server got it, the same change after going back and in",
         fault([](devserver::Fault& f) { f.drop = true; }), false, Next::AgainAfterBackAndIn},
    };
    const QString oldHash = support::ValidateHelper::myThreedMD5(QString::fromLatin1(kDemoPassword));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        server().setPassword(kDemoPhone, kDemoPassword);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        auto menu = openSecurityMenu();
        ASSERT_TRUE(menu);
        const auto openForm = [&](const QString& newPassword) {
            std::shared_ptr<account::loginPassWordViewController> form;
            if (!tap(findLabel("修改登录密码"))) return form;
            form = waitForTop<account::loginPassWordViewController>(meNav);
            if (!form) return form;
            typeInto(form->oldPWField(), kDemoPassword);
            typeInto(form->newPWField(), newPassword);
            typeInto(form->newPWAGField(), newPassword);
            return form;
        };
        const int failuresBefore = server().failedLoginCount(kDemoPhone);
        auto form = openForm(kNewPassword);
        ASSERT_TRUE(form);
        server().setFault("user/changepassword", c.first);
        ASSERT_TRUE(tapButton("确认修改", form->view()));
        // Past the app's wait: it gives up on the answer the server holds, as its timeout would.
        if (c.takenLate) {
            ASSERT_TRUE(giveUpOnHeld(server(), "user/changepassword"));
        }
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), "网络错误...");
        ASSERT_TRUE(tapAlertButton("确定"));
        if (c.takenLate) {
            // The server gets to it only now, after the app stopped waiting.
            server().setFault("user/changepassword", {});
            server().releaseHeld("user/changepassword");
        }
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0 && networkIdle(); }));
        server().clearFaults();
        const int changes = server().requestCount("user/changepassword");

        // What the broker does next.
        QString inEffect = kNewPassword;
        if (c.next == Next::ToTheFeed) {
            form.reset();
            menu.reset();
            meNav.reset();
            // The Home tab asks for what is new as it comes: that may end the session already;
            // else the pull does.
            ASSERT_TRUE(tap(login->customTabBarCtrl()->tabBar()->buttons().at(0)));
            ASSERT_TRUE(waitForRest([&] { return server().activeRequests() == 0 && networkIdle() && hudKind() != "spinner"; }));
            if (inTabs()) {
                auto home = std::dynamic_pointer_cast<platform::NavigationController>(login->customTabBarCtrl()->selectedViewController());
                ASSERT_TRUE(home);
                ASSERT_TRUE(wheel(home->topViewController()->view()->findChild<platform::TableView*>(), -5));
            }
        } else {
            ASSERT_TRUE(form->navigationItem().leftBarButtonItem);
            ASSERT_TRUE(tap(form->navigationItem().leftBarButtonItem->customView()));
            ASSERT_TRUE(waitFor([&] { return meNav->topViewController() == menu; }));
            form.reset();
            const QString again = c.next == Next::AgainAfterBackAndIn ? kNewPassword : QStringLiteral("other_pass8");
            // Unless the first never reached the server, it is the first's password that holds.
            if (c.first.drop) inEffect = again;
            form = openForm(again);
            ASSERT_TRUE(form);
            ASSERT_TRUE(tapButton("确认修改", form->view()));
            form.reset();
        }
        ASSERT_TRUE(waitForRest([&] { return server().activeRequests() == 0 && networkIdle() && hudKind() != "spinner"; }));
        if (c.next != Next::ToTheFeed) {
            EXPECT_EQ(server().requestCount("user/changepassword"), changes + 1);
        }
        const int failuresAtTheEnd = server().failedLoginCount(kDemoPhone);
        const size_t requestsAtTheEnd = server().requests().size();

        // Once: the change's own success, and the login with empty fields.
        EXPECT_FALSE(inTabs());
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(hudKind(), "success");
        EXPECT_EQ(hudStatus(), "已保存");
        EXPECT_TRUE(login->userName()->text().isEmpty());
        EXPECT_TRUE(login->userPasswrod()->text().isEmpty());
        EXPECT_EQ(stored("lpassword"), "");
        menu.reset();
        meNav.reset();
        platform::ProgressHUD::reset();
        ASSERT_TRUE(loginAndWait(kDemoPhone, inEffect));
        EXPECT_TRUE(inTabs()) << alertMessage().toStdString();
        ASSERT_TRUE(waitForRest([&] { return server().activeRequests() == 0 && networkIdle() && hudKind() != "spinner"; }));
        EXPECT_EQ(server().failedLoginCount(kDemoPhone), failuresAtTheEnd) << "counted after the end";
        EXPECT_LT(server().failedLoginCount(kDemoPhone) - failuresBefore, 10) << "the number would be locked";
        const std::vector<devserver::LoggedRequest> log = server().requests();
        for (size_t i = requestsAtTheEnd; i < log.size(); ++i) {
            const auto sent = log[i].fields.find("password");
            EXPECT_TRUE(sent == log[i].fields.end() || QString::fromStdString(sent->second) != oldHash)
                << log[i].path << " carried the old password after the end";
        }
    }
}

TEST_F(PasswordTest, ResetFromTheSecurityMenuUsesTheStoredNameAndSignsOut)
{
    auto menu = openSecurityMenu();
    ASSERT_TRUE(menu);
    menu->didSelectRow(0);
    processEvents();
    auto step = std::dynamic_pointer_cast<account::RegistViewController>(meNav->topViewController());
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->isResetMode());
    EXPECT_EQ(step->reUserNameField()->text(), kDemoPhone);
    EXPECT_TRUE(step->reUserNameField()->isReadOnly());
    const QString code = requestCode(*step, kDemoPhone);
    ASSERT_FALSE(code.isEmpty());
    step->reValiCodeField()->setText(code);
    step->rightBarBtnAction();
    auto form = waitForTop<account::ResultViewController>(meNav);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lphoneNumber(), kDemoPhone);
    EXPECT_EQ(form->lvericode(), code);

    form->newPW()->setText(kNewPassword);
    form->newAGPW()->setText("other");
    form->barButtonClicked(true);
    EXPECT_EQ(hudStatus(), "您的两次密码输入不一致,请更正");
    EXPECT_EQ(meNav->topViewController(), form);

    form->newAGPW()->setText(kNewPassword);
    form->barButtonClicked(true);
    // The form leaves at once; the answer still reaches it and signs the broker out.
    EXPECT_NE(meNav->topViewController(), form);
    form.reset();
    ASSERT_TRUE(waitFor([] { return hudKind() == "success"; }));
    EXPECT_EQ(hudStatus(), "密码重置成功");
    expectSignedOutThenNewPasswordWorks();
}

// A reset from the security menu whose answer was lost: the form has already left and cannot be
// sent again as it was. When the server had reset the password, signing in with the new one tells
// the app so, and it ends as a reset does; when the server never got it, the network error stands,
// the broker stays in the tabs and the requests carry the password that still holds.
TEST_F(PasswordTest, AResetFromTheSecurityMenuWhoseAnswerWasLostSaysWhetherItTookPlace)
{
    const auto fault = [](auto set) { devserver::Fault f; set(f); return f; };
    const struct {
        const char* label;
        devserver::Fault fault;
        bool reset;
    } cases[] = {
        {"answer dropped after the reset", fault([](devserver::Fault& f) { f.dropAnswer = true; }), true},
        {"dropped before the server got it", fault([](devserver::Fault& f) { f.drop = true; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        server().setPassword(kDemoPhone, kDemoPassword);
        server().setClock([t = std::time(nullptr) + 120 * (&c - cases)] { return (long long)t; });
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        auto menu = openSecurityMenu();
        ASSERT_TRUE(menu);
        menu->didSelectRow(0);
        processEvents();
        auto step = std::dynamic_pointer_cast<account::RegistViewController>(meNav->topViewController());
        ASSERT_TRUE(step);
        const QString code = requestCode(*step, kDemoPhone);
        ASSERT_FALSE(code.isEmpty());
        step->reValiCodeField()->setText(code);
        step->rightBarBtnAction();
        auto form = waitForTop<account::ResultViewController>(meNav);
        ASSERT_TRUE(form);
        form->newPW()->setText(kNewPassword);
        form->newAGPW()->setText(kNewPassword);
        server().setFault("user/resetpassword", c.fault);
        form->barButtonClicked(true);
        form.reset();
        ASSERT_TRUE(waitFor([] { return hudKind() == "success" || alertShown(); }));
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0 && networkIdle(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/resetpassword"), 1 + int(&c - cases));
        if (c.reset) {
            EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
            EXPECT_EQ(hudStatus(), "密码重置成功");
            expectSignedOutThenNewPasswordWorks();
        } else {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
            EXPECT_TRUE(inTabs());
            EXPECT_EQ(meNav->topViewController(), step);
            EXPECT_EQ(stored("lpassword"), support::ValidateHelper::myThreedMD5(kDemoPassword));
        }
        meNav.reset();
    }
}

TEST_F(PasswordTest, RecoveryFromTheLoginScreenEmptiesMismatchesAndReturnsToTheLogin)
{
    startLogin();
    login->findbackPwdAction();
    processEvents();
    auto step = std::dynamic_pointer_cast<account::FindbackPwdViewController>(nav->topViewController());
    ASSERT_TRUE(step);
    step->nameField()->setText(kDemoPhone);
    const QString code = requestCode(*step, kDemoPhone);
    ASSERT_FALSE(code.isEmpty());
    step->codeField()->setText(code);
    step->rightBarBtnAction();
    auto form = waitForTop<account::FPwdSetViewController>(nav);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name(), kDemoPhone);
    EXPECT_EQ(form->code(), code);

    form->loginPwdField()->setText(kNewPassword);
    form->loginAGPwdField()->setText(kNewPassword + " ");
    form->resetLoginPwdAction();
    EXPECT_EQ(hudStatus(), "两次输入的密码不一致,请重来");
    EXPECT_TRUE(form->loginPwdField()->text().isEmpty());
    EXPECT_TRUE(form->loginAGPwdField()->text().isEmpty());

    form->loginPwdField()->setText(kNewPassword);
    form->loginAGPwdField()->setText(kNewPassword);
    form->resetLoginPwdAction();
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() == login; }));
    EXPECT_EQ(hudStatus(), "密码重置成功");
    expectSignedOutThenNewPasswordWorks();
}

// 注册 again after the answer was lost. When the server had registered the number, the repeat is
// refused as registered already: signing in with the number and password tells the app that the
// first went through, and the broker is in. When the server never got the first, the repeat
// registers. A repeat refused though the first never went through keeps the server's words.
TEST_F(PasswordTest, ARegistrationWhoseAnswerWasLostSentAgainSignsTheBrokerIn)
{
    const auto fault = [](auto set) { devserver::Fault f; set(f); return f; };
    const struct {
        const char* label;
        const char* number;
        devserver::Fault first;
        std::optional<devserver::Fault> repeat;
        const char* alert;  // the refusal shown on the form; null: registered
        bool signedIn;      // the repeat ends with the broker in the tabs (else at the login)
    } cases[] = {
        {"answer dropped after the registration", "13912340031", fault([](devserver::Fault& f) { f.dropAnswer = true; }),
         {}, nullptr, true},
        {"dropped before the server got it", "13912340032", fault([](devserver::Fault& f) { f.drop = true; }), {},
         nullptr, false},
        {"dropped before, the repeat refused", "13912340033", fault([](devserver::Fault& f) { f.drop = true; }),
         fault([](devserver::Fault& f) {
             f.errcode = 1006;
             f.message = "该手机号已注册";
         }),
         "该手机号已注册", false},
    };
    const QString password = "broker_2026";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        // Signed out: the login screen stays uncovered by an automatic sign-in.
        support::Session::signOut();
        startLogin();
        ASSERT_TRUE(tapButton("注册账号"));
        auto regist = waitForTop<account::RegistViewController>(nav);
        ASSERT_TRUE(regist);
        regist->numberField()->setText(c.number);
        const QString code = requestCode(*regist, c.number);
        ASSERT_FALSE(code.isEmpty());
        regist->codeField()->setText(code);
        ASSERT_TRUE(tapButton("下一步"));
        auto form = waitForTop<account::PwdSetViewController>(nav);
        ASSERT_TRUE(form);
        form->reUserName()->setText("赵新人");  // key events carry ASCII only
        typeInto(form->rePwdField(), password);
        server().setFault("user/register", c.first);
        ASSERT_TRUE(tapButton("注册") && tapAlertButton("确定"));
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0; }));
        server().clearFaults();
        if (c.repeat) server().setFault("user/register", *c.repeat);
        const int registrations = server().requestCount("user/register");
        ASSERT_TRUE(tapButton("注册") && tapAlertButton("确定"));
        ASSERT_TRUE(waitFor([&] {
            return server().activeRequests() == 0 && networkIdle() && hudKind() != "spinner"
                   && (alertShown() || nav->topViewController() == login);
        }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/register"), registrations + 1);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            EXPECT_EQ(nav->topViewController(), form);
            EXPECT_FALSE(inTabs());
            continue;
        }
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(hudKind(), "success");
        EXPECT_EQ(hudStatus(), "注册成功");
        EXPECT_EQ(nav->topViewController(), login);
        EXPECT_EQ(inTabs(), c.signedIn);
        // The number is registered once, with the password typed: it signs in.
        const QJsonObject signIn = qorvtest::readBack(server(), "user/login",
                                                      {{"username", c.number},
                                                       {"password", support::ValidateHelper::myThreedMD5(password).toStdString()}});
        EXPECT_EQ(signIn.value("errcode").toInt(), 0);
        if (c.signedIn) {
            EXPECT_EQ(login->userName()->text(), c.number);
            EXPECT_EQ(stored("lusername"), c.number);
        }
    }
}

// 确认 of a recovered password again after the answer was lost. When the server had reset it (and
// used up the code), the repeat is refused for the code: signing in with the new password tells the
// app that it is in effect, and it says "密码重置成功" and returns to the login. When the server
// never got the first, the repeat resets it.
TEST_F(PasswordTest, ARecoveryWhoseAnswerWasLostConfirmedAgainSaysTheResetTookPlace)
{
    const auto fault = [](auto set) { devserver::Fault f; set(f); return f; };
    const struct {
        const char* label;
        devserver::Fault first;
    } cases[] = {
        {"answer dropped after the reset", fault([](devserver::Fault& f) { f.dropAnswer = true; })},
        {"dropped before the server got it", fault([](devserver::Fault& f) { f.drop = true; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server().clearFaults();
        server().setPassword(kDemoPhone, kDemoPassword);
        server().setClock([t = std::time(nullptr) + 120 * (&c - cases)] { return (long long)t; });
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        // Signed out: the login screen stays uncovered by an automatic sign-in.
        support::Session::signOut();
        startLogin();
        ASSERT_TRUE(tapButton("忘记密码?"));
        auto recovery = waitForTop<account::FindbackPwdViewController>(nav);
        ASSERT_TRUE(recovery);
        recovery->numberField()->setText(kDemoPhone);
        const QString code = requestCode(*recovery, kDemoPhone);
        ASSERT_FALSE(code.isEmpty());
        recovery->codeField()->setText(code);
        ASSERT_TRUE(tapButton("下一步"));
        auto reset = waitForTop<account::FPwdSetViewController>(nav);
        ASSERT_TRUE(reset);
        typeInto(reset->loginPwdField(), kNewPassword);
        typeInto(reset->loginAGPwdField(), kNewPassword);
        server().setFault("user/resetpassword", c.first);
        ASSERT_TRUE(tapButton("确认"));
        ASSERT_TRUE(waitFor([] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0; }));
        server().clearFaults();
        const int resets = server().requestCount("user/resetpassword");
        ASSERT_TRUE(tapButton("确认"));
        ASSERT_TRUE(waitFor([&] { return nav->topViewController() == login || alertShown(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(server().requestCount("user/resetpassword"), resets + 1);
        EXPECT_EQ(hudStatus(), "密码重置成功");
        EXPECT_EQ(stored("usercod"), "");
        ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0 && networkIdle(); }));
        platform::ProgressHUD::reset();
        ASSERT_TRUE(loginAndWait(kDemoPhone, kNewPassword));
        EXPECT_TRUE(inTabs());
    }
}

}  // namespace
}  // namespace accounttest

namespace accounttest {
namespace {

devserver::Fault notJson()
{
    devserver::Fault f;
    f.body = devserver::Fault::Body::NotJson;
    return f;
}

devserver::Fault jsonList()
{
    devserver::Fault f;
    f.body = devserver::Fault::Body::JsonList;
    return f;
}

class CodeStepTest : public AccountFixture {
protected:
    // Each body that is no JSON object, answered to the request `submit` sends, shows the network
    // error over the screen, which stays.
    void expectNetworkErrorFor(const char* path, const std::function<bool()>& submit)
    {
        const auto screen = nav->topViewController();
        for (const devserver::Fault& fault : {notJson(), jsonList()}) {
            SCOPED_TRACE(fault.body == devserver::Fault::Body::NotJson ? "not JSON" : "a JSON list");
            server().setFault(path, fault);
            platform::AlertView::dismissAll();
            platform::ProgressHUD::reset();
            const int before = server().requestCount(path);
            ASSERT_TRUE(submit());
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
            EXPECT_EQ(server().requestCount(path), before + 1);
            ASSERT_TRUE(tapAlertButton("确定"));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(nav->topViewController(), screen);
        }
        server().clearFaults();
    }
    // Asks for a code for the number on the code step on top, and types it in.
    void typeTheCode(account::CodeStepViewController& step, const QString& number)
    {
        typeInto(step.numberField(), number);
        ASSERT_TRUE(tap(step.sendEmailBtn()));
        ASSERT_TRUE(waitFor([&] { return !server().lastSmsCode(number.toStdString()).empty(); }));
        // Answered: the spinner is gone (recovery says so with a mark that stays a moment).
        ASSERT_TRUE(waitFor([&] { return step.isCountingDown() && hudKind() != "spinner"; }));
        typeInto(step.codeField(), QString::fromStdString(server().lastSmsCode(number.toStdString())));
    }
};

// A success status whose body is no JSON object (a captive portal's page) or a JSON list is a
// failed exchange on each step after the code request too: the code check, the registration and
// the recovered password.
TEST_F(CodeStepTest, ABodyThatIsNoJsonObjectShowsTheNetworkErrorOnEachLaterStep)
{
    startLogin();
    const QString number = "13912340021";
    ASSERT_TRUE(tapButton("注册账号"));
    auto regist = waitForTop<account::RegistViewController>(nav);
    ASSERT_TRUE(regist);
    typeTheCode(*regist, number);
    expectNetworkErrorFor("identify/checkvericode", [] { return tapButton("下一步"); });
    ASSERT_TRUE(tapButton("下一步"));
    auto form = waitForTop<account::PwdSetViewController>(nav);
    ASSERT_TRUE(form);
    form->reUserName()->setText("赵新人");  // key events carry ASCII only
    typeInto(form->rePwdField(), "broker_2026");
    expectNetworkErrorFor("user/register", [] { return tapButton("注册") && tapAlertButton("确定"); });

    nav->popToRootViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tapButton("忘记密码?"));
    auto recovery = waitForTop<account::FindbackPwdViewController>(nav);
    ASSERT_TRUE(recovery);
    typeTheCode(*recovery, kDemoPhone);
    ASSERT_TRUE(tapButton("下一步"));
    auto reset = waitForTop<account::FPwdSetViewController>(nav);
    ASSERT_TRUE(reset);
    typeInto(reset->loginPwdField(), kNewPassword);
    typeInto(reset->loginAGPwdField(), kNewPassword);
    expectNetworkErrorFor("user/resetpassword", [] { return tapButton("确认"); });
}

TEST_F(CodeStepTest, RefusalsAndFailedExchangesOfBothSteps)
{
    startLogin();
    struct Case {
        const char* what;
        bool recovery;
        QString number;
        std::optional<devserver::Fault> fault;
        QString hudError;       // shown before any request, or
        QString alert;          // the answer's alert
        bool countingDown;      // the send button waits afterwards
    } cases[] = {
        {"registration, no number", false, "  ", {}, "请输入手机号", "", false},
        {"registration, bad number", false, "1380013800", {}, "请输入正确的手机号", "", false},
        {"registration, lost", false, "13912340001", [] { devserver::Fault f; f.drop = true; return f; }(), "",
         "网络错误,请稍后重试", false},
        {"registration, refused", false, "13912340002", [] { devserver::Fault f; f.errcode = 1; return f; }(), "",
         devserver::kRefusalMessage, false},
        {"recovery, bad number", true, "abc", {}, "请输入正确的手机号", "", false},
        // Recovery starts the countdown before the answer, and a failure leaves it running.
        {"recovery, lost", true, kDemoPhone, [] { devserver::Fault f; f.drop = true; return f; }(), "",
         "网络错误,请稍后重试", true},
        // A success status whose body is no JSON object (a captive portal's page) is a failed exchange.
        {"registration, not JSON", false, "13912340005", notJson(), "", "网络错误,请稍后重试", false},
        {"registration, a JSON list", false, "13912340006", jsonList(), "", "网络错误,请稍后重试", false},
        {"recovery, not JSON", true, "13912340007", notJson(), "", "网络错误,请稍后重试", true},
        {"recovery, a JSON list", true, "13912340008", jsonList(), "", "网络错误,请稍后重试", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFaults();
        if (c.fault) server().setFault("identify/getvericode", *c.fault);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        nav->popToRootViewController(false);
        if (c.recovery)
            login->findbackPwdAction();
        else
            login->registAction();
        processEvents();
        auto step = std::dynamic_pointer_cast<account::CodeStepViewController>(nav->topViewController());
        ASSERT_TRUE(step);
        step->numberField()->setText(c.number);
        const int before = server().requestCount("identify/getvericode");
        step->sendPhoneCodeAction();
        if (!c.hudError.isEmpty()) {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), c.hudError);
            EXPECT_EQ(server().requestCount("identify/getvericode"), before);
        } else {
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            // Sent once, also over a connection closed unanswered.
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(server().requestCount("identify/getvericode"), before + 1);
        }
        // A refused or lost request sent no code.
        if (c.fault && !c.recovery) {
            EXPECT_EQ(server().lastSmsCode(c.number.toStdString()), "");
        }
        EXPECT_EQ(step->isCountingDown(), c.countingDown);
        EXPECT_EQ(step->sendEmailBtn()->isEnabled(), !c.countingDown);
    }

    // A second code for the same number within the minute: the server's reason, and the broker
    // may ask again.
    server().clearFaults();
    platform::AlertView::dismissAll();
    for (int i = 0; i < 2; ++i) {
        nav->popToRootViewController(false);
        login->registAction();
        processEvents();
        auto again = std::dynamic_pointer_cast<account::CodeStepViewController>(nav->topViewController());
        ASSERT_TRUE(again);
        again->numberField()->setText("13912340004");
        again->sendPhoneCodeAction();
        if (i == 0) {
            ASSERT_TRUE(waitFor([&] { return again->isCountingDown() && !hudVisible(); }));
            EXPECT_FALSE(alertShown());
        } else {
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertMessage(), "验证码发送太频繁,请一分钟后再试");
            EXPECT_FALSE(again->isCountingDown());
            EXPECT_TRUE(again->sendEmailBtn()->isEnabled());
        }
    }

    // A wrong code: the server's message, and the step stays.
    server().clearFaults();
    platform::AlertView::dismissAll();
    nav->popToRootViewController(false);
    login->registAction();
    processEvents();
    auto step = std::dynamic_pointer_cast<account::RegistViewController>(nav->topViewController());
    ASSERT_TRUE(step);
    step->reUserNameField()->setText("13912340003");
    step->sendPhoneCodeAction();
    ASSERT_TRUE(waitFor([&] { return step->isCountingDown(); }));
    step->reValiCodeField()->setText("000000" == server().lastSmsCode("13912340003") ? "111111" : "000000");
    step->rightBarBtnAction();
    ASSERT_TRUE(waitFor([] { return alertShown(); }));
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_FALSE(alertMessage().isEmpty());
    EXPECT_EQ(nav->topViewController(), step);
}

}  // namespace
}  // namespace accounttest
