/*
 * Turns the shared code step into password recovery by phone: it relabels the inherited controls,
 * confirms that a code was sent and opens the form for the new password. The message text is set
 * once in configureFields; onCodeSent and getidentifyEmailWithStatus then bring the label up.
 * openNextForm carries the number and the code on to the next screen.
 */
#include "account/FindbackPwdViewController.h"

#include "account/AccountKit.h"
#include "account/FPwdSetViewController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"

namespace account {

FindbackPwdViewController::FindbackPwdViewController()
{
    setTitle(QStringLiteral("密码找回"));
}

void FindbackPwdViewController::configureFields()
{
    m_sendEmailBtn->setTitle(QStringLiteral("获取验证码"));
    const QRect g = m_sendEmailBtn->geometry();
    // Just the height changes, to 44; position and width stay as the base step laid them out.
    m_sendEmailBtn->setGeometry(g.x(), g.y(), g.width(), 44);
    m_sendEmailBtn->setEnabled(true);
    m_numberField->setKeyboardType(platform::TextField::Keyboard::Default);
    // The account's mobile number, as on the login screen: a pasted "+86 138 …" is the mobile.
    m_numberField->setTextContentType(platform::TextField::ContentType::TelephoneNumber);
    m_nameImageView = new platform::ImageView(QRectF(15, 32, 20, 20), view());
    m_nameImageView->setImageNamed(QStringLiteral("user_tel.png"));
    m_codeImageView = new platform::ImageView(QRectF(15, 77, 20, 20), view());
    m_codeImageView->setImageNamed(QStringLiteral("user_valicode.png"));
    m_messageLab->setText(QStringLiteral("验证码已发送到您的手机，请注意查收。"));
}

void FindbackPwdViewController::onCodeSent()
{
    m_messageLab->setHidden(false);
    platform::ProgressHUD::showSuccessWithStatus(QStringLiteral("已发送到您手机,请查收"));
}

void FindbackPwdViewController::getidentifyEmailWithStatus(bool status, const api::Answer& result)
{
    if (takeFormAnswer(status, result)) m_messageLab->setHidden(false);
}

void FindbackPwdViewController::openNextForm(const QString& number, const QString& code)
{
    auto nav = navigationController();
    if (!nav) return;
    auto form = std::make_shared<FPwdSetViewController>();
    // The number and code go in before the push, so the form already holds them when it comes on
    // screen.
    form->setFindPwdType(1);
    form->setName(number);
    form->setCode(code);
    nav->pushViewController(form, true);
}

}  // namespace account
