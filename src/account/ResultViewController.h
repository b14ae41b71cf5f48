#pragma once

#include "api/HttpClient.h"
#include "platform/views/TextField.h"
#include "platform/screens/ViewController.h"

#include <QPointer>

namespace platform {
class View;
}

namespace account {

// The signed-in broker's new-password form ("重置登录密码"), opened by the code step with the
// verified number and code. A result code above 9999 selects that form; 0 and 1 to 9999 are the
// e-mail binding's success and failure pages.
class ResultViewController : public platform::ViewController,
                             public platform::TextFieldDelegate,
                             public api::HttpClientDlegate {
    Q_OBJECT
public:
    ResultViewController(const QString& title, qint64 resultCode, const QString& phoneNumber,
                         const QString& vericode);
    static std::shared_ptr<ResultViewController> initWithTitle(const QString& title, qint64 resultCode,
                                                               const QString& phoneNumber, const QString& vericode);

    // The left item pops; the right item "完成" checks and sends.
    void barButtonClicked(bool rightItem);
    void buttonClick() {}
    void getuserResetpasswordWithStatus(bool status, const api::Answer& result) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    platform::TextField* newPW() const { return m_newPW; }
    platform::TextField* newAGPW() const { return m_newAGPW; }
    QString lphoneNumber() const { return m_lphoneNumber; }
    QString lvericode() const { return m_lvericode; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    api::HttpClient& client();
    QString m_titl;
    qint64 m_resultCode;
    QString m_lphoneNumber;
    // The new password of the reset out (as typed).
    QString m_sentPassword;
    QString m_lvericode;
    QPointer<platform::TextField> m_newPW;
    QPointer<platform::TextField> m_newAGPW;
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account
