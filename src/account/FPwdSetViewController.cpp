/*
 * Sets a new password for the number and code held in m_name and m_code, which must be filled
 * before the form is submitted. resetLoginPwdAction checks the two entries, keeps the password in
 * m_sent and posts its hash; getuserResetpasswordWithStatus takes the answer. A reset whose answer
 * is lost is recorded in support::UnsettledActs under number and code, the key the code step looks
 * up to open this form again. Success ends in resetDone.
 */
#include "account/FPwdSetViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

FPwdSetViewController::FPwdSetViewController()
{
    setTitle(QStringLiteral("重设密码"));
}

void FPwdSetViewController::loadView()
{
    auto* root = screenRoot();
    const TwoRowForm form = twoRowForm(root);
    m_loginPwdField = form.first;
    // This field is set up completely here, while the first one gets its settings in viewDidLoad.
    m_loginAGPwdField = form.second;
    m_loginAGPwdField->setPlaceholderText(QStringLiteral("确认账号登录密码"));
    m_loginAGPwdField->setSecureTextEntry(true);
    m_loginAGPwdField->setFontSize(15);
    m_loginAGPwdField->setDelegate(this);
    std::weak_ptr<FPwdSetViewController> weak = weakAs<FPwdSetViewController>();
    redButton(root, QRectF(20, 139, root->width() - 40, 44), QStringLiteral("确认"),
              [weak] { if (auto s = weak.lock()) s->resetLoginPwdAction(); });
    setView(root);
}

void FPwdSetViewController::viewDidLoad()
{
    m_findPwdType = 1;
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    closeKeyboardOnTap();
    m_loginPwdField->setPlaceholderText(QStringLiteral("设置账号登录密码"));
    m_loginPwdField->setFontSize(15);
    m_loginPwdField->setClearButtonAlways(true);
    m_loginPwdField->setSecureTextEntry(true);
    m_loginPwdField->setReturnKeyType(platform::TextField::ReturnKey::Done);
    m_loginPwdField->setDelegate(this);
}

void FPwdSetViewController::closeKeyBoad()
{
    m_loginPwdField->resignFirstResponder();
}

void FPwdSetViewController::resetLoginPwdAction()
{
    const QString first = m_loginPwdField->text();
    const QString second = m_loginAGPwdField->text();
    if (first.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请设置账号登录密码"), m_loginPwdField);
        return;
    }
    if (second.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请确认账号登录密码"), m_loginAGPwdField);
        return;
    }
    if (first != second) {
        // Only a mismatch empties the fields: both entries start over from the first. The other
        // refusals leave the text in place.
        m_loginPwdField->setText(QString());
        m_loginAGPwdField->setText(QString());
        ui::FormFocus::refuse(QStringLiteral("两次输入的密码不一致,请重来"), m_loginPwdField);
        return;
    }
    // The entries are equal here, so one check covers both.
    if (!ValidateHelper::isValidatePassword(second)) {
        ui::FormFocus::refuse(texts::kPasswordRule, m_loginPwdField);
        return;
    }
    ProgressHUD::showWithStatus(texts::kLoading);
    // Set before posting, because the answer handler records this password and may sign in with
    // it.
    m_sent = first;
    client().postuserResetpasswordWithreceiver(m_name, QStringLiteral("1"), m_code, ValidateHelper::myThreedMD5(first));
}

void FPwdSetViewController::getuserResetpasswordWithStatus(bool status, const api::Answer& result)
{
    const bool lost = !status || !result;
    // Kept beyond this form: the code step opens it again with the code a lost reset used.
    const QString key = m_name + QLatin1Char('|') + m_code;
    // The password is part of the record, so a lost reset with the same code but a different
    // password does not count as the same one.
    const QJsonObject sent{{QStringLiteral("sent"), m_sent}};
    // Looked up before the record is changed just below. It takes three things: an answer that
    // arrived, an identical reset recorded as lost, and a refusal.
    const bool repeatOfLost = !lost && support::UnsettledActs::find(texts::kResetPath, key) == sent
                              && !answerBool(result, QStringLiteral("result"));
    if (lost) support::UnsettledActs::lost(texts::kResetPath, key, sent);
    else support::UnsettledActs::settled(texts::kResetPath, key);
    if (repeatOfLost) {
        // The same reset again after its answer was lost, refused (its code is used up): the lost
        // one may have gone through. Signing in with the new password tells; otherwise the
        // refusal stands. The spinner stays until it has.
        storeSessionFrom(result);
        // The form may be closed while the sign-in runs. The callback then cannot call resetDone
        // and posts the logout notification itself.
        std::weak_ptr<FPwdSetViewController> weak = weakAs<FPwdSetViewController>();
        const QString message = answerMessage(result);
        trySignIn(m_name, m_sent, [weak, message](const api::Answer& signedIn) {
            ProgressHUD::dismiss();
            if (!signedIn) showTip(message);
            else if (auto self = weak.lock()) self->resetDone();
            else platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
        });
        return;
    }
    // Lost answers and first refusals also come this way; resetDone runs only if takeFormAnswer
    // returns true.
    if (!takeFormAnswer(status, result)) return;
    resetDone();
}

// Reached from an accepted answer or from a sign-in that proved a lost reset went through.
void FPwdSetViewController::resetDone()
{
    ProgressHUD::showSuccessWithStatus(texts::kResetDone);
    auto self = sharedAs<FPwdSetViewController>();  // popping releases the form
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
    // Goes back to the root rather than one screen, so the code step with its used code is left
    // behind too.
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

}  // namespace account
