#include "harness/AppFixture.h"

#include "harness/Ui.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/core/Config.h"
#include "platform/views/ProgressHUD.h"
#include "platform/core/Timer.h"

#include <QCoreApplication>
#include <QDir>

namespace qorvtest {

void AppFixture::SetUp()
{
    m_clock = std::make_shared<platform::FakeClock>();
    platform::Clock::install(m_clock);
    platform::Animation::setInstant(true);
    QDir().mkpath(dataDir());
    QDir().mkpath(cacheDir());
    platform::Application::Options options;
    options.dataDir = dataDir();
    options.cacheDir = cacheDir();
    options.config = platform::Config::defaults();
    options.showWindow = true;
    adjustOptions(options);
    m_app = std::make_unique<platform::Application>(options);
    m_app->urlOpener().setHandOffEnabled(false);
    m_app->window()->show();
}

void AppFixture::TearDown()
{
    platform::AlertView::dismissAll();
    platform::ActionSheet::dismissAll();
    platform::ProgressHUD::reset();
    m_app.reset();
    platform::TimerScheduler::reset();
    // Let deferred releases run while the clock is still fake.
    processEvents();
    platform::Clock::install(nullptr);
    platform::Animation::setInstant(false);
}

}  // namespace qorvtest
