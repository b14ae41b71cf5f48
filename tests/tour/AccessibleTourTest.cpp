// What a screen reader hears on every screen the screenshot tour shows: each control on top its
// role, its name and its state, each text once; and what it is told as the keys change what a
// sighted broker sees. Each miss names the screen and the control.
#include "TourRunner.h"
#include "rules/AccessibleRules.h"

#include <gtest/gtest.h>

namespace {

TEST(TourScreens, EveryControlTellsAScreenReaderItsRoleNameAndState)
{
    QStringList misses;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;  // no rule here looks at them
    ASSERT_TRUE(screens::takeTourStops(run));
    run.atScreen = [&](const screens::Stop&, const QString& screen, QWidget* window) {
        // What is heard, then what is told as the keys change it.
        const QStringList found = qorvtest::rules::accessibleMisses(window, screen) + qorvtest::rules::notificationMisses(window, screen);
        misses << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    EXPECT_GT(result.screens, 0);
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join('\n').toStdString();
}

}  // namespace
