#pragma once

#include <QString>

namespace account {
class LoginViewController;
}

namespace qorvtest {

// Fills the login form as the broker would (each field cleared, then typed) and taps the login
// button; true when the tap reached the button. What the answer does is the caller's to wait for.
bool signIn(account::LoginViewController& login, const QString& name, const QString& password);

}  // namespace qorvtest
