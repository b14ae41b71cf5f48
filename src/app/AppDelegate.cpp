#include "app/AppDelegate.h"

#include "app/WelcomeViewController.h"
#include "platform/NavigationController.h"

namespace app {

bool AppDelegate::didFinishLaunching(const QVariantMap&)
{
    auto* application = platform::Application::instance();
    auto nav = platform::NavigationController::create(std::make_shared<WelcomeViewController>());
    application->setRootViewController(nav);
    return true;
}

}  // namespace app
