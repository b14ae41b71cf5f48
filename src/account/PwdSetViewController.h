#pragma once

#include "api/HttpClient.h"
#include "platform/views/AlertView.h"
#include "platform/views/TextField.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace platform {
class Button;
}

namespace account {

// The registration form ("设置密码"): the broker's real name and a password, sent with the
// verified number and code.
class PwdSetViewController : public ui::UIBaseViewController,
                             public platform::TextFieldDelegate,
                             public platform::AlertViewDelegate,
                             public api::HttpClientDlegate {
    Q_OBJECT
public:
    PwdSetViewController();
    void setPhoneNum(const QString& phone) { m_phoneNum = phone; }
    void setReValiCode(const QString& code) { m_reValiCode = code; }
    QString phoneNum() const { return m_phoneNum; }
    QString reValiCode() const { return m_reValiCode; }

    void registAction();
    void leftBarBtnAction(platform::Button* sender = nullptr) override;
    void closeKeyBoad();
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;
    void getuserRegisterWithStatus(bool status, const api::Answer& result) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    platform::TextField* reUserName() const { return m_reUserName; }
    platform::TextField* rePwdField() const { return m_rePwdField; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    api::HttpClient& client();
    QPointer<platform::TextField> m_reUserName;
    QPointer<platform::TextField> m_rePwdField;
    QString m_phoneNum;
    QString m_reValiCode;
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account
