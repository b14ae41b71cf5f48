#include "ScreenTour.h"

#include "app/AppDelegate.h"
#include "harness/Ui.h"
#include "platform/Application.h"

namespace {
screens::Register welcome{1, "welcome", [](screens::TourContext& c) {
    auto* app = platform::Application::instance();
    app->setDelegate(std::make_shared<app::AppDelegate>());
    app->launch();
    c.shot("welcome");
    qorvtest::tapButton(QStringLiteral("开始"));
    c.shot("welcome-alert");
}};
}  // namespace
