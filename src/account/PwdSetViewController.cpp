/*
 * Registers an account in two steps: registAction checks the fields and asks for the name to be
 * confirmed, then the alert's OK button sends the request. The answer comes to
 * getuserRegisterWithStatus, which returns to the login screen, leaves the form up, or signs in to
 * learn whether an earlier identical request with a lost answer went through. m_sent links request
 * and answer: it is set just before sending and read afterwards. The phone number and code must be
 * set before that, as they are sent too and form the key of the unsettled record.
 */
#include "account/PwdSetViewController.h"

#include <QJsonArray>

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "account/LoginViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
constexpr int kConfirmNameTag = 2;
}

PwdSetViewController::PwdSetViewController()
{
    setTitle(QStringLiteral("设置密码"));
}

void PwdSetViewController::loadView()
{
    auto* root = screenRoot();
    const TwoRowForm form = twoRowForm(root);
    m_reUserName = form.first;
    m_reUserName->setPlaceholderText(QStringLiteral("请输入您的真实姓名"));
    m_rePwdField = form.second;
    m_rePwdField->setPlaceholderText(QStringLiteral("设置账号登录密码"));

    // The button's callback holds a weak pointer; a shared one would let the view and its
    // controller keep each other alive.
    std::weak_ptr<PwdSetViewController> weak = weakAs<PwdSetViewController>();
    redButton(root, QRectF(20, 139, root->width() - 40, 44), QStringLiteral("注册"),
              [weak] { if (auto s = weak.lock()) s->registAction(); });
    setView(root);
}

void PwdSetViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    closeKeyboardOnTap();
    m_rePwdField->setFontSize(15);
    m_rePwdField->setClearButtonAlways(true);
    m_rePwdField->setSecureTextEntry(true);
    m_rePwdField->setReturnKeyType(platform::TextField::ReturnKey::Done);
    m_rePwdField->setDelegate(this);
    m_reUserName->setFontSize(15);
    m_reUserName->setDelegate(this);
}

void PwdSetViewController::closeKeyBoad()
{
    m_rePwdField->resignFirstResponder();
}

void PwdSetViewController::registAction()
{
    // Each refusal sends the keys to the field it is about.
    const QString password = m_rePwdField->text().trimmed();
    // The password is checked before the name, so with both fields empty only the password is
    // asked for.
    if (password.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请设置账号登录密码"), m_rePwdField);
        return;
    }
    if (!ValidateHelper::isValidatePassword(password)) {
        ui::FormFocus::refuse(texts::kPasswordRule, m_rePwdField);
        return;
    }
    const QString name = ValidateHelper::judgeisNSStringNull(QJsonValue(m_reUserName->text()), 1);
    if (name.isEmpty()) {
        showTip(QStringLiteral("请输入您的姓名,请务必填写您的真实姓名!!!"));
        ui::FormFocus::giveTo(m_reUserName);
        return;
    }
    // Nothing is sent yet. The alert repeats the name for confirmation, and the request waits for
    // alertViewClickedButtonAtIndex.
    auto alert = platform::AlertView::create(
        QStringLiteral("姓名确认"),
        QStringLiteral("请确认您的姓名 %1 ,请务必与您的身份证姓名保持一致,是否确认?").arg(name),
        sharedAs<PwdSetViewController>(), texts::kCancel, {texts::kOk});
    alert->setTag(kConfirmNameTag);
    alert->show();
}

void PwdSetViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int index)
{
    // Index 1 is the OK button after Cancel at 0; any other button or alert leaves the form as it
    // was.
    if (alert.tag() != kConfirmNameTag || index != 1) return;
    // Both values are read from the fields again, with the same trimming as in registAction, so
    // what was checked and what is sent agree.
    const QString password = m_rePwdField->text().trimmed();
    const QString name = ValidateHelper::judgeisNSStringNull(QJsonValue(m_reUserName->text()), 1);
    const QString hash = ValidateHelper::myThreedMD5(password);
    ProgressHUD::showWithStatus(texts::kLoading);
    // The typed password is kept beside the hash because a later sign-in attempt needs it; the
    // request itself carries only the hash.
    m_sent = {name, password};
    client().postuserRegisterWithtel(m_phoneNum, m_reValiCode, hash, name);
}

// Searches the navigation stack for a login screen and pops to it. Returns null, with nothing
// popped, when there is no navigation controller or no login screen in the stack.
std::shared_ptr<LoginViewController> PwdSetViewController::backToLogin()
{
    auto nav = navigationController();
    if (!nav) return nullptr;
    for (const auto& vc : nav->viewControllers()) {
        if (auto login = std::dynamic_pointer_cast<LoginViewController>(vc)) {
            nav->popToViewController(vc, true);
            return login;
        }
    }
    return nullptr;
}

void PwdSetViewController::getuserRegisterWithStatus(bool status, const api::Answer& result)
{
    // Lost means that no usable answer came, which is different from a refusal: the server may
    // still have acted on the request.
    const bool lost = !status || !result;
    // Kept beyond this form: the code step opens it again with the code a lost registration used.
    const QString key = m_phoneNum + QLatin1Char('|') + m_reValiCode;
    const QJsonObject sent{{QStringLiteral("sent"), QJsonArray::fromStringList(m_sent)}};
    // The stored name and password must equal those just sent. After a lost answer for name A and
    // password P, a refusal of A and P again counts as a repeat, while a refusal with a changed
    // password is shown as an ordinary one. The lookup has to come before the calls below update
    // the same record.
    const bool repeatOfLost = !lost && support::UnsettledActs::find(texts::kRegisterPath, key) == sent
                              && !answerBool(result, QStringLiteral("result"));
    if (lost) support::UnsettledActs::lost(texts::kRegisterPath, key, sent);
    else support::UnsettledActs::settled(texts::kRegisterPath, key);
    if (repeatOfLost) {
        // The same registration again after its answer was lost, refused (the number is registered
        // now, the code used): the lost one may have gone through. Signing in with the number and
        // password tells, and then the broker is in; otherwise the refusal stands. The spinner
        // stays until it has.
        storeSessionFrom(result);
        // The sign-in may finish after this form has gone, so the callback takes copies of what it
        // needs and only a weak pointer to the form.
        std::weak_ptr<PwdSetViewController> weak = weakAs<PwdSetViewController>();
        const QString phone = m_phoneNum;
        const QString password = m_sent.value(1);
        const QString message = answerMessage(result);
        trySignIn(phone, password, [weak, phone, password, message](const api::Answer& signedIn) {
            ProgressHUD::dismiss();
            auto self = weak.lock();
            if (!signedIn) {
                showTip(message);
                return;
            }
            auto login = self ? self->backToLogin() : nullptr;
            if (!login) return;
            login->signInWith(phone, password, signedIn);
            ProgressHUD::showSuccessWithStatus(QStringLiteral("注册成功"));
        });
        return;
    }
    // Lost answers and ordinary refusals end here with the form still open; only success goes on
    // to the message and the pop.
    if (!takeFormAnswer(status, result)) return;
    ProgressHUD::showSuccessWithStatus(answerMessage(result));
    backToLogin();
}

}  // namespace account
