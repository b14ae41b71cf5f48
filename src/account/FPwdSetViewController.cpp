#include "account/FPwdSetViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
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
        m_loginPwdField->setText(QString());
        m_loginAGPwdField->setText(QString());
        ui::FormFocus::refuse(QStringLiteral("两次输入的密码不一致,请重来"), m_loginPwdField);
        return;
    }
    if (!ValidateHelper::isValidatePassword(second)) {
        ui::FormFocus::refuse(texts::kPasswordRule, m_loginPwdField);
        return;
    }
    ProgressHUD::showWithStatus(texts::kLoading);
    client().postuserResetpasswordWithreceiver(m_name, QStringLiteral("1"), m_code, ValidateHelper::myThreedMD5(first));
}

void FPwdSetViewController::getuserResetpasswordWithStatus(bool status, const api::Answer& result)
{
    if (!takeFormAnswer(status, result)) return;
    ProgressHUD::showSuccessWithStatus(texts::kResetDone);
    auto self = sharedAs<FPwdSetViewController>();  // popping releases the form
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

}  // namespace account
