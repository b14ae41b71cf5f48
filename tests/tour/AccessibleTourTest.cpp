// What a screen reader hears on every screen the screenshot tour shows: each control its role,
// its name and its state. Each miss names the screen and the control.
#include "TourRunner.h"
#include "rules/AccessibleRules.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

TEST(TourScreens, EveryControlTellsAScreenReaderItsRoleNameAndState)
{
    // As with a screen reader running: the interfaces are made and kept up to date.
    QAccessible::setActive(true);
    QStringList misses;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;  // no rule here looks at them
    ASSERT_TRUE(screens::takeTourStops(run));
    run.atScreen = [&](const screens::Stop&, const QString& screen, QWidget* window) {
        const QStringList found = qorvtest::rules::accessibleMisses(window, screen);
        misses << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    QAccessible::setActive(false);
    ASSERT_TRUE(result.serverStarted);
    EXPECT_GT(result.screens, 0);
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join('\n').toStdString();
}

}  // namespace
