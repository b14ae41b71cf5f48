/*
 * Answers what the base code step asks about password recovery, such as the request type and
 * whether the number is checked on verifying, and supplies its field setup, sent message and next
 * form.
 */
#pragma once

#include "account/CodeStepViewController.h"

namespace platform {
class ImageView;
}

namespace account {

// The code step of recovering a forgotten password ("密码找回").
class FindbackPwdViewController : public CodeStepViewController {
    Q_OBJECT
public:
    FindbackPwdViewController();

    QString actionType() const override { return QStringLiteral("2"); }
    // Starts the countdown.
    void sendValiCode() { startCountdown(); }
    void getidentifyEmailWithStatus(bool status, const api::Answer& result) override;
    platform::TextField* nameField() const { return m_numberField; }
    platform::TextField* codeField() const { return m_codeField; }

protected:
    bool countdownBeforeAnswer() const override { return true; }
    bool checksNumberOnVerify() const override { return true; }
    void configureFields() override;
    void onCodeSent() override;
    void openNextForm(const QString& number, const QString& code) override;

private:
    // The icons belong to the view they are created in; these pointers turn null once that view
    // deletes them.
    QPointer<platform::ImageView> m_nameImageView;
    QPointer<platform::ImageView> m_codeImageView;
};

}  // namespace account
