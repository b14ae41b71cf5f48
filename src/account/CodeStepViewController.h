#pragma once

#include "account/AccountFormViewController.h"
#include "platform/core/Timer.h"

#include <QPointer>
#include <memory>

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace account {

// The SMS-code step that registration, password recovery and the signed-in broker's password
// reset begin with: a mobile number, a code sent to it by the server and checked by it, and a
// 60-second resend countdown. The two screens of the step differ in when the countdown starts,
// which checks they make and the form they open; they share the rest here.
class CodeStepViewController : public AccountFormViewController {
    Q_OBJECT
public:
    ~CodeStepViewController() override;

    void sendPhoneCodeAction();
    // "下一步": verifies the code.
    void rightBarBtnAction(platform::Button* sender = nullptr) override;
    void submitForm() override { rightBarBtnAction(); }
    // Return in the number asks for the code, as a click on the send button does; while the
    // countdown runs it moves on to the code; with a code typed it is "下一步", never a new code
    // over the typed one. Return in the code is "下一步".
    bool textFieldShouldReturn(platform::TextField& field) override;
    void closeKeyBoad() override;
    // One countdown tick.
    void limitSendEmail();

    void getidentifySmsWithStatus(bool status, const api::Answer& result) override;
    void getUserCheckvericodeWithStatus(bool status, const api::Answer& result) override;

    // The value of "actiontype": "1" registration, "2" recovery and reset.
    virtual QString actionType() const = 0;

    platform::TextField* numberField() const { return m_numberField; }
    platform::TextField* codeField() const { return m_codeField; }
    platform::Button* sendEmailBtn() const { return m_sendEmailBtn; }
    platform::Label* limitLab() const { return m_limitLab; }
    platform::Label* messageLab() const { return m_messageLab; }
    int limitTime() const { return m_limitTime; }
    bool isCountingDown() const { return m_timer && m_timer->isValid(); }

protected:
    CodeStepViewController() = default;
    void loadView() override;
    void viewDidLoad() override;

    // Starts (or restarts) the countdown: one timer at a time.
    void startCountdown();

    // What differs between the two screens.
    virtual bool countdownBeforeAnswer() const = 0;      // recovery: as soon as the code is asked for
    virtual bool checksNumberOnVerify() const = 0;        // recovery: the mobile rule on "下一步"
    virtual void configureFields() = 0;
    virtual void onCodeSent() = 0;
    // Opens the password form with the number and code that were verified.
    virtual void openNextForm(const QString& number, const QString& code) = 0;

    QPointer<platform::TextField> m_numberField;
    QPointer<platform::TextField> m_codeField;
    QPointer<platform::Button> m_sendEmailBtn;
    QPointer<platform::Label> m_limitLab;
    QPointer<platform::Label> m_messageLab;

private:
    void setSendButtonHeight(int height);

    std::shared_ptr<platform::Timer> m_timer;
    int m_limitTime = 0;
    // The number and code of the verification in flight.
    QString m_sentNumber;
    QString m_sentCode;
};

}  // namespace account
