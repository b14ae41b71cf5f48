#pragma once

#include "account/AccountFormViewController.h"
#include "platform/views/AlertView.h"

#include <QPointer>

namespace account {

class LoginViewController;

// The registration form ("设置密码"): the broker's real name and a password, sent with the
// verified number and code.
class PwdSetViewController : public AccountFormViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    PwdSetViewController();
    void setPhoneNum(const QString& phone) { m_phoneNum = phone; }
    void setReValiCode(const QString& code) { m_reValiCode = code; }
    QString phoneNum() const { return m_phoneNum; }
    QString reValiCode() const { return m_reValiCode; }

    void registAction();
    void submitForm() override { registAction(); }
    void closeKeyBoad() override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;
    void getuserRegisterWithStatus(bool status, const api::Answer& result) override;

    platform::TextField* reUserName() const { return m_reUserName; }
    platform::TextField* rePwdField() const { return m_rePwdField; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Pops to the login screen under this form.
    std::shared_ptr<LoginViewController> backToLogin();

    QPointer<platform::TextField> m_reUserName;
    QPointer<platform::TextField> m_rePwdField;
    QString m_phoneNum;
    QString m_reValiCode;
    // The name and password of the registration out (as typed). One whose answer was lost, which
    // the server may have taken, is kept as an unsettled act of the number and code.
    QStringList m_sent;
};

}  // namespace account
