// Return in a form's field, pressed as a desktop person presses it: the form does what its main
// button does, through the same checks, once however often Return is pressed or held while its
// request runs; a check that refuses what was typed sends the keys to the field it is about, and
// typing goes on there. Every key goes to the window as the keyboard sends it.
#include "account/AccountsOrSecurityMainViewController.h"
#include "account/CodeStepViewController.h"
#include "account/FPwdSetViewController.h"
#include "account/FindbackPwdViewController.h"
#include "account/InfoDetailViewController.h"
#include "account/PwdSetViewController.h"
#include "account/RegistViewController.h"
#include "account/ResultViewController.h"
#include "calculator/FangDaiViewController.h"
#include "calculator/FangResultViewController.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/lists/ScrollView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "support/Session.h"
#include "ui/ServerFixture.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

using namespace qorvtest;
using platform::TextField;

namespace {

// A press of Return as the keyboard sends it; `repeat` for the presses it sends while the key is
// held down.
void pressReturn(bool repeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    QCoreApplication::sendEvent(window()->windowHandle(), &press);
    processEvents();
}

void releaseReturn()
{
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(window()->windowHandle(), &release);
    processEvents();
}

// The views a form scrolls the field in (its list or its page), the innermost first.
std::vector<QWidget*> scrollingAround(QWidget* field)
{
    std::vector<QWidget*> views;
    for (QWidget* w = field->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<platform::ScrollView*>(w) || qobject_cast<QScrollArea*>(w)) views.push_back(w);
    return views;
}

// Where each of those views stands now.
std::vector<QPoint> scrollPositions(QWidget* field)
{
    std::vector<QPoint> at;
    for (QWidget* view : scrollingAround(field)) {
        if (auto* list = qobject_cast<platform::ScrollView*>(view)) at.push_back(list->contentOffset().toPoint());
        else if (auto* area = qobject_cast<QScrollArea*>(view))
            at.emplace_back(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return at;
}

// The field lies whole in the part of its form a person sees: inside every view around it,
// below the navigation bar, and with nothing over it.
testing::AssertionResult shownWhole(QWidget* field)
{
    QWidget* top = field->window();
    const QRect at(field->mapTo(top, QPoint(0, 0)), field->size());
    for (QWidget* w = field->parentWidget(); w && w != top; w = w->parentWidget())
        if (!QRect(w->mapTo(top, QPoint(0, 0)), w->size()).contains(at))
            return testing::AssertionFailure() << "cut off by a " << w->metaObject()->className() << " at y "
                                               << at.top() << ".." << at.bottom();
    if (at.top() < platform::NavigationController::kTopHeight)
        return testing::AssertionFailure() << "under the navigation bar, at y " << at.top();
    for (const QPoint p : {at.topLeft(), at.topRight(), at.bottomLeft(), at.bottomRight(), at.center()}) {
        QWidget* there = top->childAt(p);
        if (there != field && !field->isAncestorOf(there))
            return testing::AssertionFailure() << "a " << (there ? there->metaObject()->className() : "gap")
                                               << " lies over it at y " << p.y();
    }
    return testing::AssertionSuccess();
}

// One form of the table: how to open it on the stack, its fields in the order a person fills
// them, what goes into each for the form to be sent, and what counts its sending.
struct Form {
    const char* label;
    std::function<std::vector<TextField*>()> open;
    std::vector<const char*> filled;
    std::string path;  // the request the form sends; empty: it sends none
};

class FormReturnTest : public uitest::DemoStackFixture {
protected:
    void backToRoot()
    {
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
        platform::ProgressHUD::reset();
        server.clearFaults();
    }
    // The calculator sends nothing: its main action shows the result screen.
    int resultScreens() const
    {
        int n = 0;
        for (const auto& vc : nav->viewControllers())
            n += std::dynamic_pointer_cast<calculator::FangResultViewController>(vc) != nullptr;
        return n;
    }
    int sentBy(const Form& form) const { return form.path.empty() ? resultScreens() : server.requestCount(form.path); }

    std::vector<Form> forms()
    {
        using namespace account;
        const auto fields = [](std::initializer_list<TextField*> f) { return std::vector<TextField*>(f); };
        const auto codeStep = [fields](const std::shared_ptr<CodeStepViewController>& s) {
            return fields({s->numberField(), s->codeField()});
        };
        return {
            {"修改登录密码 确认修改",
             [=, this] {
                 auto s = push(loginPassWordViewController::initWithTitle("修改登录密码"));
                 return fields({s->oldPWField(), s->newPWField(), s->newPWAGField()});
             },
             {kDemoPassword, "newpass1", "newpass1"}, "user/changepassword"},
            {"账号注册 下一步", [=, this] { return codeStep(push(RegistViewController::initWithTitle("账号注册"))); },
             {"13900001111", "123456"}, "identify/checkvericode"},
            {"重置登录密码 下一步",
             [=, this] {
                 support::Session::rememberLoginName(kDemoPhone);
                 auto s = push(RegistViewController::initWithTitle("重置登录密码"));
                 return fields({s->codeField()});
             },
             {"123456"}, "identify/checkvericode"},
            {"密码找回 下一步", [=, this] { return codeStep(push(std::make_shared<FindbackPwdViewController>())); },
             {kDemoPhone, "123456"}, "identify/checkvericode"},
            // Its check ends in the name's confirmation, which the second Return answers.
            {"设置密码 注册",
             [=, this] {
                 auto s = std::make_shared<PwdSetViewController>();
                 s->setPhoneNum("13900001111");
                 s->setReValiCode("123456");
                 push(s);
                 return fields({s->reUserName(), s->rePwdField()});
             },
             {"Wang", "newpass1"}, "user/register"},
            {"重设密码 确认",
             [=, this] {
                 auto s = std::make_shared<FPwdSetViewController>();
                 s->setName(kDemoPhone);
                 s->setCode("123456");
                 push(s);
                 return fields({s->loginPwdField(), s->loginAGPwdField()});
             },
             {"newpass1", "newpass1"}, "user/resetpassword"},
            {"重置登录密码 完成",
             [=, this] {
                 auto s = push(ResultViewController::initWithTitle("重置登录密码", 10000, kDemoPhone, "123456"));
                 return fields({s->newPW(), s->newAGPW()});
             },
             {"newpass1", "newpass1"}, "user/resetpassword"},
            {"我的资料 完成",
             [=, this] {
                 auto s = push(InfoDetailViewController::initWithInformationDictionary(
                     QJsonObject{{"phone", kDemoPhone}, {"nickname", ""}, {"declaration", ""}}));
                 return fields({s->telField(), s->nameField()});
             },
             {kDemoPhone, "Lan"}, "user/updateuserinfo"},
            {"添加客户 保存",
             [=, this] {
                 auto s = push(std::make_shared<clients::NowRecommendViewController>());
                 return fields({s->lnameField(), s->lphoneNumField(), s->lareaField()});
             },
             {"Li", "13698760002", "90"}, "customer/addcustomer"},
            {"修改客户 保存",
             [=, this] {
                 auto s = push(std::make_shared<clients::NowRecommendViewController>(
                     QJsonObject{{"cid", "1"}, {"name", "客户一"}, {"phone", "13912345678"}}));
                 return fields({s->lnameField(), s->lareaField()});
             },
             {"Kehu", "95"}, "customer/addcustomer"},
            {"联系看房车 提交",
             [=, this] {
                 auto s = std::make_shared<clients::ContactShowingsCarViewController>();
                 s->setIsnews(false);
                 s->setLsid("1");
                 s->setLhname("玉林公馆");
                 s->setCid("2");
                 s->setCname("客户二");
                 s->setCsex("1");
                 push(s);
                 // A pick-up now: an appointment's time depends on the hour the test runs at.
                 EXPECT_TRUE(tap(findLabel(QStringLiteral("现在接送"), s->view())));
                 return fields({s->laddressField()});
             },
             {"Chunxi Road 1"}, "customer/contactcar"},
            {"修改账户 确定",
             [=, this] {
                 auto s = push(earnings::UpdateAccountsViewController::initForChanging(
                     QJsonObject{{"bank", "中国银行"}, {"name", "张三"}}));
                 return fields({s->lbankNumField(), s->lbankNum2Field()});
             },
             {"6222020200112233447", "6222020200112233447"}, "wealth/adddebitcard"},
            {"房贷计算器 开始计算",
             [=, this] { return fields({push(calculator::FangDaiViewController::init())->shangZong()}); }, {"100"},
             ""},
            {"税费计算 开始计算",
             [=, this] {
                 auto s = push(calculator::FangDaiViewController::init());
                 EXPECT_TRUE(tap(s->RButton()));
                 return fields({s->shuiFei_DanJia(), s->shuiFei_MianJi()});
             },
             {"12000", "90"}, ""},
        };
    }
};

// Each field is filled as a person does (a click, then keys); Return in the last one, pressed
// twice in quick succession while the answer is on its way, sends the form once.
TEST_F(FormReturnTest, ReturnInTheLastFieldSendsTheFormOnceAlsoWhenPressedTwice)
{
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.label);
        const std::vector<TextField*> fields = form.open();
        ASSERT_EQ(fields.size(), form.filled.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            ASSERT_TRUE(fields[i]);
            ASSERT_TRUE(tap(fields[i]));
            fields[i]->selectAll();
            if (*form.filled[i]) typeKeys(form.filled[i]);
            else key(Qt::Key_Backspace);
        }
        ASSERT_EQ(focusedField().toStdString(), fields.back()->placeholderText().toStdString());
        const int before = sentBy(form);
        // The answer waits until both presses are in, however slow the machine.
        if (!form.path.empty()) server.setFault(form.path, fault([](devserver::Fault& f) { f.held = true; }));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        if (!form.path.empty()) {
            EXPECT_TRUE(waitFor([&] { return server.heldAnswers(form.path) > 0; })) << "Return sent nothing";
            server.setFault(form.path, {});
            server.releaseHeld(form.path);
            // Every request a press sent is out until the server has answered it, and so counted.
            EXPECT_TRUE(waitUntilIdle());
            EXPECT_TRUE(waitFor([] { return !platform::ProgressHUD::isBlocking(); }));
        }
        EXPECT_TRUE(waitUntilIdle());
        EXPECT_EQ(sentBy(form), before + 1);
        backToRoot();
    }
}

// A Return in a field left empty (or refused) shows the form's own message and sends nothing; the
// keys then go to the field the message is about, where the next key lands. A message in an alert
// is answered first, by Return, which sends nothing either. In a form that scrolls, that field is
// brought into view first when the form was turned away from it (by the wheel, to reach the main
// button at its end); a field already in view moves nothing.
TEST_F(FormReturnTest, ARefusedReturnLeavesTheKeysInTheFieldTheMessageIsAbout)
{
    const std::vector<Form> all = forms();
    const auto formNamed = [&](const char* label) {
        for (const Form& f : all)
            if (std::string(f.label) == label) return f;
        ADD_FAILURE() << label;
        return all.front();
    };
    // How the form is sent: Return in a field as it is, or with the wheel turned to the form's end
    // first, then Return in that field (out of sight by then or not) or a click on the button.
    enum class Send { Return, ScrolledReturn, ScrolledClick };
    struct Case {
        const char* form;
        std::vector<const char*> typed;  // what each field holds; "" leaves it empty
        int returnIn;                    // the field Return is pressed in (or last typed into)
        const char* message;
        int messageField;  // the field the keys go to
        bool alert;
        Send send = Send::Return;
        const char* button = nullptr;  // clicked after the wheel
        bool outOfSight = false;       // the wheel leaves the field the message is about out of sight
    } cases[] = {
        {"修改登录密码 确认修改", {kDemoPassword, "", "newpass1"}, 2, "请输入新密码", 1, false},
        {"修改登录密码 确认修改", {"", "", ""}, 2, "请输入旧密码", 0, false},
        {"修改登录密码 确认修改", {kDemoPassword, "newpass1", "newpass2"}, 1, "两次密码输入不一致，请重来", 2, false},
        // Return in the number asks for a code instead (CodeStep below).
        {"账号注册 下一步", {"13900001111", ""}, 1, "请输入验证码", 1, false},
        {"密码找回 下一步", {"", "123456"}, 1, "请输入手机号", 0, false},
        {"设置密码 注册", {"", "newpass1"}, 1, "请输入您的姓名,请务必填写您的真实姓名!!!", 0, true},
        {"重设密码 确认", {"newpass1", ""}, 0, "请确认账号登录密码", 1, false},
        {"重置登录密码 完成", {"newpass1", ""}, 0, "请确认新密码", 1, false},
        {"我的资料 完成", {"", "Lan"}, 1, "请输入正确的手机号", 0, false},
        {"添加客户 保存", {"", "13698760003", ""}, 1, "请填写或选择客户姓名", 0, true},
        // Refused after scrolling: the name lies above the part of the list in sight, a few points
        // of it under the navigation bar.
        {"添加客户 保存", {"", "13698760003", ""}, 1, "请填写或选择客户姓名", 0, true, Send::ScrolledClick, "保存", true},
        {"添加客户 保存", {"", "13698760003", ""}, 1, "请填写或选择客户姓名", 0, true, Send::ScrolledReturn, nullptr, true},
        {"联系看房车 提交", {""}, 0, "请填写起始地址", 0, true},
        {"修改账户 确定", {"6222020200112233447", ""}, 0, "您的银行卡两次输入不一致,请核对!", 1, false},
        {"房贷计算器 开始计算", {""}, 0, "请输入贷款总额", 0, true},
        // The page turned to its end still shows the field: it stays where the wheel left it.
        {"房贷计算器 开始计算", {""}, 0, "请输入贷款总额", 0, true, Send::ScrolledClick, "开始计算"},
        {"税费计算 开始计算", {"12000", ""}, 0, "输入不能留空", 1, true},
        {"税费计算 开始计算", {"", "90"}, 1, "输入不能留空", 0, true, Send::ScrolledClick, "开始计算"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " / " + c.message + (c.send == Send::Return ? "" : " / scrolled"));
        const Form form = formNamed(c.form);
        const std::vector<TextField*> fields = form.open();
        ASSERT_EQ(fields.size(), c.typed.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            ASSERT_TRUE(tap(fields[i]));
            fields[i]->selectAll();
            if (*c.typed[i]) typeKeys(c.typed[i]);
            else key(Qt::Key_Backspace);
        }
        ASSERT_TRUE(tap(fields[size_t(c.returnIn)]));
        TextField* named = fields[size_t(c.messageField)];
        if (c.send != Send::Return) {
            ASSERT_FALSE(scrollingAround(named).empty());
            ASSERT_TRUE(wheel(scrollingAround(named).front(), 10));
        }
        const bool inViewBefore = shownWhole(named);
        const std::vector<QPoint> scrolledBefore = scrollPositions(named);
        const int before = sentBy(form);
        if (c.button) {
            ASSERT_TRUE(tapButton(QString::fromUtf8(c.button)));
        } else {
            key(Qt::Key_Return);
        }
        if (c.alert) {
            ASSERT_TRUE(alertShown());
            EXPECT_EQ(alertMessage().toStdString(), c.message);
            key(Qt::Key_Return);
            EXPECT_FALSE(alertShown());
        } else {
            EXPECT_EQ(hudKind().toStdString(), "error");
            EXPECT_EQ(hudStatus().toStdString(), c.message);
        }
        EXPECT_EQ(focusedField().toStdString(), named->placeholderText().toStdString());
        // Seen where the keys now go, and a field that was in sight did not move.
        EXPECT_TRUE(shownWhole(named));
        if (inViewBefore) { EXPECT_EQ(scrollPositions(named), scrolledBefore); }
        EXPECT_EQ(inViewBefore, !c.outOfSight);
        const QString had = named->text();
        typeKeys("7");
        EXPECT_EQ(named->text(), had + "7");
        EXPECT_TRUE(shownWhole(named));
        EXPECT_EQ(sentBy(form), before);
        backToRoot();
    }
}

// Tab and Shift+Tab hand the keys on as in a scroll area: the field they move to comes whole into
// sight first, also from under the section header the list pins over its top edge, so the next key
// lands where the broker looks; a field already in sight moves nothing. Tried at each point of the
// form the wheel stops at.
TEST_F(FormReturnTest, TabBringsTheNextFieldIntoViewWhereverTheFormWasTurnedTo)
{
    for (const int notches : {0, 1, 2, 3, 4, 5, 6, 8, 10}) {
        SCOPED_TRACE("wheel " + std::to_string(notches));
        auto s = push(std::make_shared<clients::NowRecommendViewController>());
        TextField* name = s->lnameField();
        TextField* phone = s->lphoneNumField();
        ASSERT_TRUE(tap(name));
        ASSERT_FALSE(scrollingAround(phone).empty());
        if (notches) { ASSERT_TRUE(wheel(scrollingAround(phone).front(), notches)); }
        for (const auto& [to, tabKey, modifiers] : {std::tuple{phone, Qt::Key_Tab, Qt::NoModifier},
                                                     std::tuple{name, Qt::Key_Backtab, Qt::ShiftModifier}}) {
            const bool inViewBefore = shownWhole(to);
            const std::vector<QPoint> scrolledBefore = scrollPositions(to);
            key(tabKey, modifiers);
            ASSERT_EQ(focusedField().toStdString(), to->placeholderText().toStdString());
            EXPECT_TRUE(shownWhole(to));
            if (inViewBefore) { EXPECT_EQ(scrollPositions(to), scrolledBefore); }
            const QString had = to->text();
            typeKeys("7");
            EXPECT_EQ(to->text(), had + "7");
            EXPECT_TRUE(shownWhole(to));
        }
        backToRoot();
    }
}

// Return in a code step's number does what a click on "获取验证码" beside it does: a wrong number
// gets its message and keeps the keys, a right one asks for the code once however often Return
// is pressed while the answer is out, and while the countdown runs (nothing to ask for) Return
// moves on to the code without a word. Return in the code is "下一步" as before.
TEST_F(FormReturnTest, ReturnInACodeStepsNumberAsksForTheCodeAndThenMovesOnToIt)
{
    const std::string sms = "identify/getvericode", verify = "identify/checkvericode";
    const QString number = QStringLiteral("输入手机号码"), code = QStringLiteral("输入验证码");
    struct Step {
        const char* label;
        std::function<std::shared_ptr<account::CodeStepViewController>()> open;
        const char* phone;
    } steps[] = {
        {"账号注册", [this] { return push(account::RegistViewController::initWithTitle("账号注册")); }, "13900001112"},
        {"密码找回", [this] { return push(std::make_shared<account::FindbackPwdViewController>()); }, kDemoPhone},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        auto screen = step.open();
        const int asked = server.requestCount(sms);
        ASSERT_TRUE(tap(screen->numberField()));
        for (const auto& [typed, message] : {std::pair{"", "请输入手机号"}, std::pair{"1380013", "请输入正确的手机号"}}) {
            screen->numberField()->selectAll();
            if (*typed) typeKeys(typed);
            else key(Qt::Key_Backspace);
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus().toStdString(), message);
            EXPECT_EQ(focusedField(), number);
            EXPECT_EQ(server.requestCount(sms), asked);
            EXPECT_FALSE(screen->isCountingDown());
        }

        // A right number: one request for two presses, the second while the answer is held.
        screen->numberField()->selectAll();
        typeKeys(step.phone);
        server.setFault(sms, fault([](devserver::Fault& f) { f.held = true; }));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return server.heldAnswers(sms) > 0; })) << "Return asked for no code";
        server.setFault(sms, {});
        server.releaseHeld(sms);
        ASSERT_TRUE(waitFor([&] { return screen->isCountingDown() && networkIdle() && !platform::ProgressHUD::isBlocking(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(sms), asked + 1);
        EXPECT_EQ(focusedField(), number);

        // The countdown runs: Return goes on to the code, asks for nothing and says nothing.
        const QString hudBefore = hudKind() + hudStatus();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(focusedField(), code);
        EXPECT_EQ(hudKind() + hudStatus(), hudBefore);
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(server.requestCount(sms), asked + 1);

        // Return in the code is still "下一步".
        typeKeys(QString::fromStdString(server.lastSmsCode(step.phone)));
        const int verified = server.requestCount(verify);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return server.requestCount(verify) == verified + 1; }));
        ASSERT_TRUE(waitFor([&] { return networkIdle() && !platform::ProgressHUD::isBlocking(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(sms), asked + 1);
        EXPECT_NE(nav->topViewController(), screen) << "the verified code opens the next form";
        backToRoot();
    }
}

// Once a code is typed, Return in the number never asks a new one, which would void the typed code
// on the server: it is "下一步", with its checks, whether the countdown still runs or is over and
// the broker came back to the number to check it. The button still asks again.
TEST_F(FormReturnTest, ReturnInACodeStepsNumberGoesOnWithATypedCodeRatherThanAskingANewOne)
{
    const std::string sms = "identify/getvericode", verify = "identify/checkvericode";
    const QString number = QStringLiteral("输入手机号码");
    // The server sends one code a minute to a number: each row has a number of its own (the
    // recovery's, of a broker the server knows).
    struct Step {
        const char* label;
        std::function<std::shared_ptr<account::CodeStepViewController>()> open;
        bool countdownOver;
        const char* phone;
    } steps[] = {
        {"账号注册", [this] { return push(account::RegistViewController::initWithTitle("账号注册")); }, false, "13900001113"},
        {"账号注册", [this] { return push(account::RegistViewController::initWithTitle("账号注册")); }, true, "13900001114"},
        {"密码找回", [this] { return push(std::make_shared<account::FindbackPwdViewController>()); }, false, kDemoPhone},
        {"密码找回", [this] { return push(std::make_shared<account::FindbackPwdViewController>()); }, true, "13900139000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.label) + (step.countdownOver ? ", after the countdown" : ", during the countdown"));
        auto screen = step.open();
        ASSERT_TRUE(tap(screen->numberField()));
        typeKeys(step.phone);
        ASSERT_TRUE(tap(screen->sendEmailBtn()));
        ASSERT_TRUE(waitFor([&] { return screen->isCountingDown() && networkIdle() && !platform::ProgressHUD::isBlocking(); }));
        processEvents();
        const int asked = server.requestCount(sms);
        ASSERT_TRUE(tap(screen->codeField()));
        typeKeys(QString::fromStdString(server.lastSmsCode(step.phone)));
        if (step.countdownOver) {
            advance(61);
            ASSERT_TRUE(waitUntilIdle());
            ASSERT_FALSE(screen->isCountingDown());
            ASSERT_TRUE(screen->sendEmailBtn()->isEnabled());
        }
        // Back to the number to check it, then Return.
        ASSERT_TRUE(tap(screen->numberField()));
        ASSERT_EQ(focusedField(), number);
        const int verified = server.requestCount(verify);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return server.requestCount(verify) == verified + 1; })) << "Return sent no 下一步";
        ASSERT_TRUE(waitFor([&] { return networkIdle() && !platform::ProgressHUD::isBlocking(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(sms), asked) << "a new code was asked over the typed one";
        EXPECT_NE(nav->topViewController(), screen) << "the typed code opens the next form";
        backToRoot();
    }

    // 下一步's checks come with it: a number made wrong beside the typed code is refused with its
    // message in the recovery, which checks the number there, and nothing is asked or verified.
    auto screen = push(std::make_shared<account::FindbackPwdViewController>());
    ASSERT_TRUE(tap(screen->codeField()));
    typeKeys("123456");
    ASSERT_TRUE(tap(screen->numberField()));
    typeKeys("1380013");
    const int asked = server.requestCount(sms), verified = server.requestCount(verify);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus().toStdString(), "请输入正确的手机号");
    EXPECT_EQ(focusedField(), number);
    EXPECT_EQ(server.requestCount(sms), asked);
    EXPECT_EQ(server.requestCount(verify), verified);
}

// A refusal about a field the person cannot type into (the reset's number, filled from the
// session and locked) leaves the keys where they were.
TEST_F(FormReturnTest, ARefusalAboutALockedFieldLeavesTheKeysWhereTheyWere)
{
    support::Session::rememberLoginName(QString());
    auto step = push(account::RegistViewController::initWithTitle("重置登录密码"));
    ASSERT_TRUE(step->numberField()->isReadOnly());
    ASSERT_TRUE(tap(step->codeField()));
    typeKeys("123456");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus().toStdString(), "请输入手机号");
    EXPECT_EQ(focusedField().toStdString(), "输入验证码");
    EXPECT_EQ(server.requestCount("identify/checkvericode"), 0);
}

// A held Return is one press: the repeats that still come once a refused request's answer is in
// send nothing more, while a new press tries again.
TEST_F(FormReturnTest, AHeldReturnSendsOnceAndANewPressTriesAgain)
{
    auto form = push(account::loginPassWordViewController::initWithTitle("修改登录密码"));
    typeInto(form->oldPWField(), "wrong-one");
    typeInto(form->newPWField(), "newpass1");
    typeInto(form->newPWAGField(), "newpass1");
    const int before = server.requestCount("user/changepassword");
    pressReturn(false);
    ASSERT_TRUE(waitFor([&] { return hudKind() == "error"; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/changepassword"), before + 1);
    EXPECT_EQ(focusedField().toStdString(), "再次输入新密码");
    for (int i = 0; i < 5; ++i) pressReturn(true);
    releaseReturn();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/changepassword"), before + 1);
    EXPECT_FALSE(platform::ProgressHUD::isBlocking());

    pressReturn(false);
    releaseReturn();
    ASSERT_TRUE(waitFor([&] { return server.requestCount("user/changepassword") > before + 1; }));
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isBlocking(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/changepassword"), before + 2);
}

// What the phone's forms got right stays: a tap on the empty part of the form ends the editing,
// and a check's alert takes the Return that answers it, so nothing is sent under it.
TEST_F(FormReturnTest, ATapOutsideStillEndsEditingAndAnAlertTakesItsReturn)
{
    auto password = push(account::loginPassWordViewController::initWithTitle("修改登录密码"));
    ASSERT_TRUE(tap(password->newPWField()));
    ASSERT_EQ(focusedField(), "输入新密码");
    ASSERT_TRUE(tapAt(password->view(), QPoint(160, 400)));
    EXPECT_EQ(focusedField(), "nothing");
    backToRoot();

    auto client = push(std::make_shared<clients::NowRecommendViewController>());
    ASSERT_TRUE(tap(client->lphoneNumField()));
    typeKeys("13698760004");
    ASSERT_TRUE(wheel(client->mainTablew(), 10));
    ASSERT_TRUE(tap(findButton(QStringLiteral("保存"), client->view())));
    ASSERT_TRUE(alertShown());
    const int before = server.requestCount("customer/addcustomer");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(server.requestCount("customer/addcustomer"), before);
    EXPECT_EQ(focusedField(), client->lnameField()->placeholderText());
}

}  // namespace
