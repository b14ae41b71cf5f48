#pragma once

#include "account/CodeStepViewController.h"

namespace account {

// The code step of registration ("账号注册") and of the signed-in broker's password reset
// ("重置登录密码", with the stored login name filled in and locked). The title is the mode.
class RegistViewController : public CodeStepViewController {
    Q_OBJECT
public:
    explicit RegistViewController(const QString& title);
    static std::shared_ptr<RegistViewController> initWithTitle(const QString& title);

    bool isResetMode() const;
    QString actionType() const override;
    // Starts the countdown.
    void sendPhoneCode() { startCountdown(); }
    platform::TextField* reUserNameField() const { return m_numberField; }
    platform::TextField* reValiCodeField() const { return m_codeField; }

protected:
    void viewWillAppear(bool animated) override;
    bool countdownBeforeAnswer() const override { return false; }
    bool checksNumberOnVerify() const override { return false; }
    void configureFields() override;
    void onCodeSent() override;
    void openNextForm(const QString& number, const QString& code) override;
};

}  // namespace account
