/*
 * Runs the phone-and-code step for two flows, registration and password reset, told apart by
 * comparing the screen's title with one fixed text. That choice sets the action type, whether the
 * number field is locked, and which password form receives the number and code at the end.
 */
#include "account/RegistViewController.h"

#include "account/AccountKit.h"
#include "support/Session.h"
#include "account/AccountTexts.h"
#include "account/PwdSetViewController.h"
#include "account/ResultViewController.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"

namespace account {

RegistViewController::RegistViewController(const QString& title)
{
    setTitle(title);
}

std::shared_ptr<RegistViewController> RegistViewController::initWithTitle(const QString& title)
{
    return std::make_shared<RegistViewController>(title);
}

bool RegistViewController::isResetMode() const
{
    // The mode is worked out from the title on each call and stored nowhere else, so changing the
    // title later would switch the flow halfway.
    return title() == texts::kResetTitle;
}

QString RegistViewController::actionType() const
{
    return isResetMode() ? QStringLiteral("2") : QStringLiteral("1");
}

void RegistViewController::viewWillAppear(bool animated)
{
    CodeStepViewController::viewWillAppear(animated);
}

void RegistViewController::configureFields()
{
    m_numberField->setKeyboardType(platform::TextField::Keyboard::NumberPad);
    m_numberField->setTextContentType(platform::TextField::ContentType::TelephoneNumber);
    if (isResetMode()) {
        // In a reset the number is the stored login name. Read-only stops typing, and without a
        // focus policy neither a tap nor the tab key selects the field.
        m_numberField->setText(support::Session::loginName());
        m_numberField->setReadOnly(true);
        m_numberField->setFocusPolicy(Qt::NoFocus);
    }
}

void RegistViewController::onCodeSent()
{
    // countdownBeforeAnswer() is false for this screen, so the countdown starts here, after the
    // code has gone out.
    startCountdown();
    platform::ProgressHUD::dismiss();
    m_messageLab->setHidden(false);
}

void RegistViewController::openNextForm(const QString& number, const QString& code)
{
    auto nav = navigationController();
    if (!nav) return;
    if (isResetMode()) {
        // 10000 lies above the 9999 limit in ResultViewController::loadView(), so that screen
        // builds its two password fields and not an e-mail binding page.
        nav->pushViewController(
            ResultViewController::initWithTitle(texts::kResetTitle, 10000, number, code), true);
    } else {
        auto form = std::make_shared<PwdSetViewController>();
        form->setPhoneNum(number);
        form->setReValiCode(code);
        nav->pushViewController(form, true);
    }
}

}  // namespace account
