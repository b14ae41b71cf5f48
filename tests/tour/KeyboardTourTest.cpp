// Every control a click reaches on a screen, a key reaches: checked on each screen the screenshot
// tour shows, so a screen a stop adds is checked too. Each miss names the screen and the control.
#include "TourRunner.h"
#include "rules/KeyboardRules.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(TourScreens, EveryControlAClickReachesAKeyReachesAndDoesTheSame)
{
    QStringList misses;
    qorvtest::rules::KeyboardCheck check;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;  // no rule here looks at them
    if (qEnvironmentVariableIsSet("QORV_TOUR_FILTER")) run.filter = qEnvironmentVariable("QORV_TOUR_FILTER");
    run.atScreen = [&](const screens::Stop&, const QString& screen, QWidget* window) {
        check.server = screens::tourServer();
        const QStringList found = qorvtest::rules::keyboardMisses(window, screen, check);
        misses << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join('\n').toStdString();
}

}  // namespace
