/*
 * Walks the account screens through a series of registered stops and takes a named shot of each
 * state. Every stop begins by opening the settings store, directly or through `showLogin`, and
 * then puts its own navigation controller in as the window's root. `signInToMe` builds on
 * `showLogin`, and `pushed` lays further screens on the stack. The store, the root, the alerts and
 * the progress HUD are shared by the whole process, so a stop sets or clears what it depends on
 * rather than relying on the one before.
 */
#include "ScreenTour.h"

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/FPwdSetViewController.h"
#include "account/FindbackPwdViewController.h"
#include "account/InfoDetailViewController.h"
#include "account/LoginViewController.h"
#include "account/MyMainViewController.h"
#include "account/PwdSetViewController.h"
#include "account/QrScanningViewController.h"
#include "account/RecAppsViewController.h"
#include "account/RegistViewController.h"
#include "account/ResultViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "devserver/DevServer.h"
#include "harness/Ui.h"
#include "platform/kits/ImagePicker.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/core/SecretStore.h"
#include "platform/web/WebView.h"
#include "support/SettingsStore.h"
#include "ui/CustomTabBarController.h"

namespace {

// A settings store in the stop's own data folder.
void openStore()
{
    support::SettingsStore::instance().open(platform::Application::instance()->dataDir() + "/settings.json",
                                            std::make_shared<platform::MemorySecretStore>());
}

// The login screen as the window's root, its update check answered and any update offer closed.
std::shared_ptr<account::LoginViewController> showLogin(std::shared_ptr<platform::NavigationController>& nav)
{
    // The store is opened before the login screen is constructed, so the screen finds this stop's
    // settings from its first moment.
    openStore();
    auto login = std::make_shared<account::LoginViewController>();
    nav = platform::NavigationController::create(login);
    platform::Application::instance()->setRootViewController(nav);
    screens::waitForRest();
    // An update offer can only come once the check is answered. Dismissing alerts before this wait
    // and the rest after it could leave a late offer lying over the next shot.
    qorvtest::waitFor([&] { return login->isUpdateCheckDone(); }, 12000);
    screens::waitForRest();
    platform::AlertView::dismissAll();
    platform::ProgressHUD::reset();
    return login;
}

// Signed in as the demo broker, on the Me tab with its profile loaded.
std::shared_ptr<platform::NavigationController> signInToMe(std::shared_ptr<account::LoginViewController>& login,
                                                           std::shared_ptr<platform::NavigationController>& nav)
{
    login = showLogin(nav);
    login->userName()->setText(QStringLiteral("13800138000"));
    login->userPasswrod()->setText(QStringLiteral("qorv2026"));
    login->loginAction();
    // The tab bar controller appears on the login screen once signing in has succeeded. If the
    // wait runs out it is still null, and the caller gets a null stack back.
    qorvtest::waitFor([&] { return login->customTabBarCtrl() != nullptr; }, 12000);
    if (!login->customTabBarCtrl()) return nullptr;
    // The Me tab is the third, index 2. The same index picks its stack out of `viewControllers()`
    // below, so the two have to change together.
    login->customTabBarCtrl()->setSelectedIndex(2);
    screens::waitForRest();
    auto me = std::dynamic_pointer_cast<platform::NavigationController>(
        login->customTabBarCtrl()->viewControllers().at(2));
    auto page = std::dynamic_pointer_cast<account::MyMainViewController>(me->viewControllers().front());
    qorvtest::waitFor([&] { return !page->userInfoDic().isEmpty(); }, 8000);
    screens::waitForRest();
    return me;
}

// Hands the screen back with its concrete type, so that a caller can create it in the call and
// still drive it afterwards.
template <class T>
std::shared_ptr<T> pushed(const std::shared_ptr<platform::NavigationController>& nav, std::shared_ptr<T> screen)
{
    nav->pushViewController(screen, false);
    screens::waitForRest();
    return screen;
}

screens::Register loginStop{30, "account-login", [](screens::TourContext& c) {
    std::shared_ptr<platform::NavigationController> nav;
    auto login = showLogin(nav);
    c.shot("account-login");
}};

screens::Register registerStop{31, "account-register", [](screens::TourContext& c) {
    std::shared_ptr<platform::NavigationController> nav;
    auto login = showLogin(nav);
    login->registAction();
    screens::waitForRest();
    auto step = std::dynamic_pointer_cast<account::RegistViewController>(nav->topViewController());
    // Without the registration step on top there is nothing to type into, so the stop ends with no
    // shots.
    if (!step) return;
    c.shot("account-register-step");
    const QString phone = QStringLiteral("13977776666");
    step->reUserNameField()->setText(phone);
    step->sendPhoneCodeAction();
    // The countdown is the sign that the code was sent. Only after that is the devserver asked for
    // the last code of this number.
    qorvtest::waitFor([&] { return step->isCountingDown(); }, 8000);
    screens::waitForRest();
    platform::ProgressHUD::reset();
    step->reValiCodeField()->setText(QString::fromStdString(c.server->lastSmsCode(phone.toStdString())));
    c.shot("account-code-step");
    step->rightBarBtnAction();
    // Leaving the step means that the code was accepted. If it is refused, the step stays on top
    // until the wait runs out, and the shot shows that.
    qorvtest::waitFor([&] { return nav->topViewController() != step; }, 8000);
    screens::waitForRest();
    c.shot("account-register-form");
}};

screens::Register recoveryStop{32, "account-recovery", [](screens::TourContext& c) {
    std::shared_ptr<platform::NavigationController> nav;
    auto login = showLogin(nav);
    login->findbackPwdAction();
    screens::waitForRest();
    c.shot("account-recovery-step");
    // The form is built directly, not reached through the code step. It is only shown and never
    // submitted, so a fixed code will do.
    auto form = std::make_shared<account::FPwdSetViewController>();
    form->setFindPwdType(1);
    form->setName(QStringLiteral("13800138000"));
    form->setCode(QStringLiteral("123456"));
    pushed(nav, form);
    c.shot("account-recovery-form");
}};

screens::Register meStop{33, "account-me", [](screens::TourContext& c) {
    std::shared_ptr<account::LoginViewController> login;
    std::shared_ptr<platform::NavigationController> nav;
    auto me = signInToMe(login, nav);
    if (!me) return;
    c.waitForPictures();  // the avatar download
    c.shot("account-me");
    auto page = std::dynamic_pointer_cast<account::MyMainViewController>(me->viewControllers().front());
    page->didSelectProfile();
    screens::waitForRest();
    c.waitForPictures();  // the avatar download
    // The broker picks a new photo from the album (the picker's stand-in hands one back), to be
    // uploaded with the profile.
    QImage photo(900, 600, QImage::Format_RGB32);
    photo.fill(QColor(70, 130, 180));
    // Set before the row is tapped, so the picker already has its picture when it is asked, and
    // cleared afterwards so that later stops don't receive it.
    platform::ImagePicker::setTestImage(photo);
    if (auto* row = qorvtest::findLabel(QStringLiteral("照片"))) qorvtest::tap(row);
    screens::waitForRest();
    qorvtest::tapButton(QStringLiteral("从本地相册选取"));
    screens::waitForRest();
    platform::ImagePicker::setTestImage(std::nullopt);
    c.shot("account-profile");
    // Back on the Me page, so that the settings are stacked on it and not on the profile.
    me->popViewController(false);
    screens::waitForRest();

    auto settings = pushed(me, std::make_shared<account::SystemSettingsMainViewController>());
    c.shot("account-settings");
    auto security = pushed(me, std::make_shared<account::AccountsOrSecurityMainViewController>());
    c.shot("account-security");
    pushed(me, account::loginPassWordViewController::initWithTitle(QStringLiteral("修改登录密码")));
    c.shot("account-password-change");
    // The password change is taken off first: the security page has to be on top again when its
    // first row opens the reset step.
    me->popViewController(false);
    security->didSelectRow(0);
    screens::waitForRest();
    c.shot("account-reset-step");
    pushed(me, account::ResultViewController::initWithTitle(QStringLiteral("重置登录密码"), 10000,
                                                            QStringLiteral("13800138000"), QStringLiteral("123456")));
    c.shot("account-password-reset");
}};

screens::Register qrStop{34, "account-qr", [](screens::TourContext& c) {
    std::shared_ptr<account::LoginViewController> login;
    std::shared_ptr<platform::NavigationController> nav;
    // The returned stack is not needed, since the scanner gets a root of its own.
    signInToMe(login, nav);  // stores the shop code
    auto root = platform::NavigationController::create(std::make_shared<account::QrScanningViewController>());
    platform::Application::instance()->setRootViewController(root);
    screens::waitForRest();
    qorvtest::advance(0.5);
    c.shot("account-scanner");
    auto scanner = std::dynamic_pointer_cast<account::QrScanningViewController>(root->topViewController());
    scanner->myButtonAction();
    screens::waitForRest();
    c.shot("account-my-qr");
}};

screens::Register aboutStop{35, "account-about", [](screens::TourContext& c) {
    openStore();
    auto about = std::make_shared<account::About>();
    auto nav = platform::NavigationController::create(std::make_shared<account::RecAppsViewController>());
    platform::Application::instance()->setRootViewController(nav);
    screens::waitForRest();
    c.shot("account-recommended-apps");
    pushed(nav, about);
    // The page may have no web view, in which case there is no load to wait for. The end of
    // loading comes before the first paint, hence the second wait.
    if (about->webView()) qorvtest::waitFor([&] { return !about->webView()->isLoading(); }, 8000);
    c.waitForPictures();  // the page's first paint
    c.shot("account-about");
}};

}  // namespace
