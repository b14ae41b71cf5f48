// The lists as the keys leave them: the keys' row drawn with its mark on the feed, the client
// book and the Me page, and a row's button holding the keys.
#include "ScreenTour.h"

#include "account/MyMainViewController.h"
#include "clients/book/ClientMainVC.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "property/feed/HomeMainVC.h"
#include "support/ValidateHelper.h"

namespace {

void signIn()
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
}

// The screen as the window's root, once its first answers have come.
template <class Screen>
std::shared_ptr<Screen> shown(screens::TourContext& c, std::shared_ptr<Screen> screen)
{
    platform::Application::instance()->setRootViewController(platform::NavigationController::create(screen));
    screens::waitForRest();
    qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }, 8000);
    c.waitForPictures();  // the pictures
    screens::waitForRest();
    return screen;
}

void press(Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) qorvtest::key(key);
    screens::waitForRest();
}

screens::Register listKeys{90, "list-keys", [](screens::TourContext& c) {
    signIn();
    shown(c, std::make_shared<property::HomeMainVC>());
    press(Qt::Key_Down, 2);
    c.shot("list-keys-feed-row");

    auto book = shown(c, std::make_shared<clients::ClientMainVC>());
    press(Qt::Key_Down, 3);
    c.shot("list-keys-book-row");
    book->segmentedControl()->setSelectedSegmentIndex(1);
    book->segmentSelected();
    qorvtest::waitFor([&] { return !book->isLoading() && !platform::ProgressHUD::isVisible(); }, 8000);
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    c.shot("list-keys-book-button");

    shown(c, std::make_shared<account::MyMainViewController>());
    press(Qt::Key_End);
    press(Qt::Key_Up);
    c.shot("list-keys-me-row");
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    c.shot("list-keys-me-button");
    platform::Application::instance()->setRootViewController(nullptr);
}};

}  // namespace
