#pragma once

#include "account/AccountFormViewController.h"

#include <QPointer>

namespace account {

// The recovery form ("重设密码"): a new password twice, sent with the verified number and code.
// Success signs out and returns to the login screen.
class FPwdSetViewController : public AccountFormViewController {
    Q_OBJECT
public:
    FPwdSetViewController();
    void setFindPwdType(int type) { m_findPwdType = type; }
    void setName(const QString& name) { m_name = name; }
    void setCode(const QString& code) { m_code = code; }
    int findPwdType() const { return m_findPwdType; }
    QString name() const { return m_name; }
    QString code() const { return m_code; }

    void resetLoginPwdAction();
    void submitForm() override { resetLoginPwdAction(); }
    void closeKeyBoad() override;
    void getuserResetpasswordWithStatus(bool status, const api::Answer& result) override;

    platform::TextField* loginPwdField() const { return m_loginPwdField; }
    platform::TextField* loginAGPwdField() const { return m_loginAGPwdField; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void resetDone();

    int m_findPwdType = 1;
    QString m_name;
    QString m_code;
    QPointer<platform::TextField> m_loginPwdField;
    QPointer<platform::TextField> m_loginAGPwdField;
    // The password of the reset out (as typed). One whose answer was lost, which the server may
    // have taken, is kept as an unsettled act of the number and code.
    QString m_sent;
};

}  // namespace account
