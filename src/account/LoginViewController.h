#pragma once

#include "account/AccountKit.h"
#include "account/TextViewController.h"
#include "api/HttpClient.h"
#include "platform/views/AlertView.h"
#include "platform/views/TextField.h"
#include "platform/screens/ViewController.h"
#include "ui/CustomTabBarController.h"

#include <QJsonValue>
#include <QPointer>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace platform {
class Button;
class ImageView;
class View;
}  // namespace platform

namespace account {

// The window's root screen for the whole run: signs the broker in, keeps the session and the
// broker's basic data, logs in without a request when the update check allows it, lays the tab
// container over itself, and undoes the sign-in on "LOGINOUT" or when the server no longer takes
// the session.
class LoginViewController : public platform::ViewController,
                            public platform::TextFieldDelegate,
                            public platform::AlertViewDelegate,
                            public api::HttpClientDlegate,
                            public ui::CustomTabBarControllerDelegate,
                            public textViewDelegate {
    Q_OBJECT
public:
    LoginViewController();
    ~LoginViewController() override;

    // Actions.
    void loginAction();
    void registAction();
    void findbackPwdAction();
    // The update check; ends in atouLogin, an update alert, an error mark or nothing.
    void shouldUpdata();
    void atouLogin();
    void loginSuccess();
    void loginOut(const QString& notificationName);
    // The server no longer takes the session (SessionGuard's notification): the broker is back at
    // this form, the number kept, and told once why; or, when a new password whose answer was lost
    // turns out to be in effect, told that it is, as the change's success tells.
    void sessionEnded(const QString& message);
    // A sign-in made by another screen (a registration learning that it went through): the form
    // shows the number and password, and the accepted login answer signs the broker in as the
    // login button's would.
    void signInWith(const QString& name, const QString& password, const api::Answer& answer);
    // The store-based check, which the start does not run: the store's version of the app
    // against the bundle's. Ends in atouLogin or in the store alert (tag 10000).
    void onCheckVersion();
    // The one-field text screen's hook: the text goes into the field edited last.
    void resultString(const QString& text) override;

    // HttpClientDlegate.
    void getLoginWithStatus(bool status, const api::Answer& result) override;
    // AlertViewDelegate.
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;
    // TextFieldDelegate.
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldPersonBeganEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;

    platform::TextField* userName() const { return m_userName; }
    platform::TextField* userPasswrod() const { return m_userPasswrod; }
    platform::Button* loginBtn() const { return m_loginBtn; }
    std::shared_ptr<ui::CustomTabBarController> customTabBarCtrl() const { return m_customTabBarCtrl; }
    // True once this start's update check has come to its end.
    bool isUpdateCheckDone() const { return m_updateCheckDone; }
    // True once the last store check has come to its end.
    bool isStoreCheckDone() const { return m_storeCheckDone; }
    // True while the automatic sign-in waits for the stored password from the keyring.
    bool isAutoLoginWaiting() const { return m_autoLoginWaiting; }

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    api::HttpClient& client();
    void storeVersionAnswered(const QJsonValue& answer);
    void moveViewToY(qreal y, double duration);
    // The stored secrets arrived from the keyring after the screen had loaded.
    void secretsArrived();
    // The broker has begun signing in by hand: the stored password no longer fills the form and
    // no automatic sign-in follows it.
    void signingInByHand();
    void stopWaitingForSecrets();
    // A sign-in the server refused or that never got an answer.
    void signInFailed();
    // Signs in with the last of `doubts` (the newest): accepted, its act went through; refused, the
    // one before is tried, and when none is left the session's end is told with `message`.
    void tryPasswordsInDoubt(std::vector<PasswordInDoubt> doubts, const QString& message);
    void tellSessionEnded(const QString& message);

    QPointer<platform::View> m_mainView;
    QPointer<platform::TextField> m_userName;
    QPointer<platform::TextField> m_userPasswrod;
    QPointer<platform::ImageView> m_shakeFeedbackOverlay;
    QPointer<platform::Button> m_loginBtn;
    QPointer<platform::TextField> m_lastEdited;
    void detachTabContainer();

    std::shared_ptr<ui::CustomTabBarController> m_customTabBarCtrl;
    std::shared_ptr<api::HttpClient> m_httpClient;
    bool m_observing = false;
    bool m_updateCheckDone = false;
    bool m_storeCheckDone = false;
    bool m_byHand = false;
    bool m_autoLoginWaiting = false;
    QPointer<QNetworkAccessManager> m_storeLookup;
};

}  // namespace account
