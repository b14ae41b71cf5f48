/*
 * Expresses the shared form behaviour through two hooks that each form supplies: Return goes to
 * submitForm() and a background tap to closeKeyBoad().
 */
#include "account/AccountFormViewController.h"

#include "account/AccountKit.h"
#include "platform/screens/NavigationController.h"

namespace account {

api::HttpClient& AccountFormViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        // The client gets only a weak reference to the form, so the two do not keep each other
        // alive.
        m_httpClient->setDelegate(weakAs<AccountFormViewController>());
    }
    return *m_httpClient;
}

void AccountFormViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void AccountFormViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

bool AccountFormViewController::textFieldShouldReturn(platform::TextField&)
{
    submitForm();
    return true;
}

platform::TapGestureRecognizer* AccountFormViewController::closeKeyboardOnTap()
{
    // Held weakly, so a tap that comes after the form is gone does nothing.
    std::weak_ptr<AccountFormViewController> weak = weakAs<AccountFormViewController>();
    return account::closeKeyboardOnTap(view(), [weak] {
        if (auto s = weak.lock()) s->closeKeyBoad();
    });
}

}  // namespace account
