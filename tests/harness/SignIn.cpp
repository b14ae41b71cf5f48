/*
 * Drives the login form with simulated keys and a mouse tap.
 */
#include "harness/SignIn.h"

#include "account/LoginViewController.h"
#include "harness/Ui.h"

namespace qorvtest {

bool signIn(account::LoginViewController& login, const QString& name, const QString& password)
{
    // typeInto doesn't empty the field, so old text would remain.
    login.userName()->clear();
    typeInto(login.userName(), name);
    login.userPasswrod()->clear();
    typeInto(login.userPasswrod(), password);
    return tap(login.loginBtn());
}

}  // namespace qorvtest
