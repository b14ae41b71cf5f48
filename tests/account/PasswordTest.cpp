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
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"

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
        processEvents(10);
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
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
            EXPECT_EQ(server().requestCount(path), before + 1);
            ASSERT_TRUE(tapAlertButton("确定"));
            processEvents();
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
    processEvents();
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
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), c.hudError);
            EXPECT_EQ(server().requestCount("identify/getvericode"), before);
        } else {
            ASSERT_TRUE(waitFor([] { return alertShown(); }));
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            // Sent once, also over a connection closed unanswered.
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
