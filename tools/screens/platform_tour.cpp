/*
 * Registers one tour stop that photographs an alert over a plain titled screen, and then the
 * progress indicator over the same screen.
 */
#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/screens/ViewController.h"

namespace {
// The platform's own overlays over a plain screen: an alert and the progress indicator.
screens::Register overlays{1, "platform-overlays", [](screens::TourContext& c) {
    auto* app = platform::Application::instance();
    auto screen = std::make_shared<platform::ViewController>();
    screen->setTitle(QStringLiteral("提示"));
    app->setRootViewController(platform::NavigationController::create(screen));
    platform::AlertView::create(QStringLiteral("提示"), QStringLiteral("网络错误,请稍后重试"), nullptr,
                                QStringLiteral("确定"))
        ->show();
    c.shot("platform-alert");
    // The alert is answered through its own confirm button before the progress indicator is asked
    // for, so each picture is about one overlay; the caption must match the one given to create().
    qorvtest::tapAlertButton(QStringLiteral("确定"));
    platform::ProgressHUD::show(QStringLiteral("请稍候..."));
    c.shot("platform-hud");
}};
}  // namespace
