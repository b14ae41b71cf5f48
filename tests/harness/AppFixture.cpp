#include "harness/AppFixture.h"

#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/core/Config.h"
#include "platform/core/Keyboard.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/kits/ShareKit.h"
#include "platform/core/Timer.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapKit.h"

#include <QCoreApplication>
#include <QDir>

namespace qorvtest {

void AppFixture::SetUp()
{
    resetProcessServices();
    m_clock = std::make_shared<platform::FakeClock>();
    // The fixture keeps a pointer to the installed clock, so clock() hands tests this same object.
    platform::Clock::install(m_clock);
    platform::Animation::setInstant(true);
    platform::Keyboard::simulate(-1);
    platform::TextField::simulateSelectionClipboard(std::nullopt);
    // Map and location stand-ins start clean; no test ever reaches the machine's own position.
    platform::MapKit::reset();
    platform::LocationSource::setSystemSourceEnabled(false);
    QDir().mkpath(dataDir());
    QDir().mkpath(cacheDir());
    platform::Application::Options options;
    options.dataDir = dataDir();
    options.cacheDir = cacheDir();
    options.config = platform::Config::defaults();
    options.showWindow = true;
    // Called once the defaults are filled in, so an override has the last word on each of them.
    adjustOptions(options);
    m_app = std::make_unique<platform::Application>(options);
    m_app->urlOpener().setHandOffEnabled(false);
    m_app->window()->show();
}

void AppFixture::TearDown()
{
    platform::AlertView::dismissAll();
    platform::ActionSheet::dismissAll();
    platform::ShareKit::reset();
    platform::ProgressHUD::reset();
    platform::MessageComposeViewController::setTestSendResult(std::nullopt);
    // Destroyed before processEvents() below, so what its destruction defers runs in this test and
    // not the next.
    m_app.reset();
    platform::TimerScheduler::reset();
    platform::MapKit::reset();
    // Let deferred releases run while the clock is still fake.
    processEvents();
    resetProcessServices();
}

}  // namespace qorvtest
