/*
 * Registers the tour stops for the application's frame: the first-launch guide, the three tabs,
 * the message list and the web page screen. The guide goes through the real launch with an
 * application delegate, while the others call signIn() and install their own root controller.
 * tabContainer() builds the tab bar for the tabs stop, and answered() is the shared test that a
 * request is over. Within a stop the order counts, since each picture shows the state left by the
 * taps before it.
 */
#include "ScreenTour.h"

#include "account/MyMainViewController.h"
#include "app/AppDelegate.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"
#include "clients/book/ClientMainVC.h"
#include "ui/CustomTabBarController.h"
#include "property/feed/HomeMainVC.h"
#include "ui/HtmlViewController.h"
#include "ui/InfoViewController.h"

namespace {

// Stores the demo phone and the password's hash. A stop calls it before building its screens, so
// that their requests find the login.
void signIn()
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
}

// True whenever no progress indicator is on screen. It tells only that waiting is over, not that
// the request succeeded, so an error message can also end the wait. Its plain signature lets it be
// handed straight to waitFor().
bool answered() { return !platform::ProgressHUD::isVisible(); }

// Builds Home, Clients and Me, each in a navigation controller of its own, so a push in one tab
// leaves the others alone. The order of the controllers fixes the tab indexes that the tabs stop
// uses: 0, 1 and 2.
std::shared_ptr<ui::CustomTabBarController> tabContainer()
{
    auto home = platform::NavigationController::create(std::make_shared<property::HomeMainVC>());
    auto clients = platform::NavigationController::create(std::make_shared<clients::ClientMainVC>());
    auto me = platform::NavigationController::create(std::make_shared<account::MyMainViewController>());
    // One entry for each tab, in the same order as the controllers; an entry moved here would put
    // its icon on the wrong tab.
    std::vector<ui::TabImageDic> images = {
        {{"Default", "buildding-n.png"}, {"Highlighted", "buildding-p.png"}, {"Selected", "buildding-p.png"}},
        {{"Default", "friends-n.png"}, {"Highlighted", "friends-p.png"}, {"Selected", "friends-p.png"}},
        {{"Default", "me-n.png"}, {"Highlighted", "me-p.png"}, {"Selected", "me-p.png"}},
    };
    auto tabs = std::make_shared<ui::CustomTabBarController>(
        std::vector<std::shared_ptr<platform::ViewController>>{home, clients, me}, images);
    tabs->tabBar()->setBackgroundImage(QStringLiteral("bottom_bg.png"));
    tabs->setTabBarTransparent(false);
    return tabs;
}

screens::Register guide{10, "shell-guide", [](screens::TourContext& c) {
    auto* app = platform::Application::instance();
    // The mark of an earlier launch has to go before launch() runs, or the start would not count
    // as the first and the guide would not come up.
    support::SettingsStore::instance().remove("everLaunched");
    auto delegate = std::make_shared<app::AppDelegate>();
    // The delegate is set before launch(), and the local pointer is kept because the wait below
    // asks it for the guide.
    app->setDelegate(delegate);
    app->launch();
    // The guide slides in once the login screen and then its own page have painted.
    qorvtest::waitFor([&] {
        // The guide does not exist right after launch, so the pointer is checked before its page
        // is asked about. It counts as ready when the page is loaded, no longer waited for, and
        // the slide is over.
        auto guide = delegate->guideViewCtrl();
        return guide && !guide->webView()->isLoading() && !guide->waitingForPage() && !guide->animating();
    }, 15000);
    screens::waitForRest();
    // The login screen's update alert lies under the guide on a phone; keep the guide in view.
    platform::AlertView::dismissAll();
    c.shot("shell-guide");
}};

screens::Register tabs{11, "shell-tabs", [](screens::TourContext& c) {
    signIn();
    auto container = tabContainer();
    platform::Application::instance()->setRootViewController(container);
    // Gives the keyboard focus to a known button, so the first picture does not depend on which
    // widget happened to have it.
    container->tabBar()->buttons()[0]->setFocus();
    c.shot("shell-tab-home");
    qorvtest::tap(container->tabBar()->buttons()[1]);
    c.shot("shell-tab-clients");
    qorvtest::tap(container->tabBar()->buttons()[2]);
    // The Me page asks for the profile quietly; wait for the demo broker's name.
    qorvtest::waitFor([] { return qorvtest::findLabel(QStringLiteral("晓明看房")) != nullptr; });
    c.shot("shell-tab-me");
    // The Clients tab's message button opens its messages with the tab bar hidden.
    qorvtest::tap(container->tabBar()->buttons()[1]);
    // Index 1 is the Clients navigation controller from tabContainer(), and the front of its stack
    // is the ClientMainVC whose left button carries the badge.
    auto clientsNav = std::dynamic_pointer_cast<platform::NavigationController>(container->viewControllers()[1]);
    auto root = std::dynamic_pointer_cast<ui::UIBaseViewController>(clientsNav->viewControllers().front());
    // The badge is set by hand, so the picture shows a 3 whatever the server holds.
    root->leftCustomItem()->setBadgeValue(QStringLiteral("3"));
    c.shot("shell-tab-badge");
    qorvtest::tap(root->leftCustomItem()->buttonView());
    qorvtest::waitFor(answered);
    c.shot("shell-messages-clients");
}};

screens::Register messages{12, "shell-messages", [](screens::TourContext& c) {
    signIn();
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    auto list = std::make_shared<ui::InfoViewController>();
    // The message type is set before the push, so the list already knows it when it loads.
    list->setMtype(QStringLiteral("1"));
    nav->pushViewController(list, false);
    qorvtest::waitFor(answered);
    c.shot("shell-messages");
    // Section 0, row 1 is the second message. The cell can be null when the list is shorter or the
    // row is not on screen; the tap is then skipped and the picture is still taken.
    if (auto* cell = list->mainTable()->cellForRowAtIndexPath({0, 1})) qorvtest::tap(cell);
    c.shot("shell-message-alert");
}};

screens::Register web{13, "shell-web", [](screens::TourContext& c) {
    signIn();
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setTitle(QStringLiteral("关于我们"));
    page->setUrlString(c.serverUrl + "/qorvagent/html/aboutus.html");
    nav->pushViewController(page, false);
    // A non-empty title is asked for as well, because a page that has not begun to load is not
    // loading either.
    qorvtest::waitFor([&] { return !page->webView()->isLoading() && !page->webView()->title().isEmpty(); }, 15000);
    screens::waitForRest();
    c.shot("shell-web");
    auto failing = std::make_shared<ui::HtmlViewController>();
    failing->setTitle(QStringLiteral("使用帮助"));
    // Port 1 on the local machine normally has no listener, so the connection is refused and the
    // failure view can be shown without cutting the network.
    failing->setUrlString(QStringLiteral("http://127.0.0.1:1/qorvagent/html/Help.html"));
    nav->pushViewController(failing, false);
    // The error view becoming visible is the signal here; the end of loading alone would not show
    // that the failure had been handled.
    qorvtest::waitFor([&] { return !failing->networkErrorView()->isHidden(); }, 15000);
    c.shot("shell-web-error");
}};

}  // namespace
