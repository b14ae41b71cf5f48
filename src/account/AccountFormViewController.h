#pragma once

#include "api/HttpClient.h"
#include "platform/views/TextField.h"
#include "ui/UIBaseViewController.h"

#include <memory>

namespace platform {
class Button;
class TapGestureRecognizer;
}  // namespace platform

namespace account {

// What the small account forms pushed from the login and "me" screens (the code step and the two
// password forms) do alike: the bar shows, back pops, Return in a field does what the form's main
// button does, a tap on the empty part of the screen closes the keyboard, and one lazily made
// client carries their requests.
class AccountFormViewController : public ui::UIBaseViewController,
                                  public platform::TextFieldDelegate,
                                  public api::HttpClientDlegate {
    Q_OBJECT
public:
    void leftBarBtnAction(platform::Button* sender = nullptr) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    // Resigns the fields this form closes the keyboard for.
    virtual void closeKeyBoad() = 0;
    // The form's main button ("下一步", "注册", "确认"), with its checks.
    virtual void submitForm() = 0;

protected:
    AccountFormViewController() = default;
    void viewWillAppear(bool animated) override;

    // Makes a tap on the empty part of the view call closeKeyBoad(); call it once the view is loaded.
    platform::TapGestureRecognizer* closeKeyboardOnTap();
    api::HttpClient& client();

private:
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account
