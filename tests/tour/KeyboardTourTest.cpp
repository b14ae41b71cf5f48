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
    // The check waits for the pictures itself, before each grab it compares with another.
    run.waitForPictures = false;
    ASSERT_TRUE(screens::takeTourStops(run));
    // A screen that could not be put back after a try spoils the rest of its stop: the stop runs
    // again in a fresh app, where what was compared already is passed over; again only while each
    // run compares something more.
    QString stopName;
    int runs = 0;
    qsizetype comparedBefore = 0;
    auto progress = [&] { return check.compared.size() + check.probed.size(); };
    run.runAgain = [&](const screens::Stop& stop) {
        if (stop.name != stopName) stopName = stop.name, runs = 1;
        const bool again = check.spoiled && runs < 6 && progress() > comparedBefore;
        check.spoiled = false;
        comparedBefore = progress();
        if (again) ++runs;
        return again;
    };
    run.atScreen = [&](const screens::Stop&, const QString& screen, QWidget* window) {
        check.server = screens::tourServer();
        // Past a spoiled screen, the rest of the stop waits for its next run.
        if (check.spoiled) return true;
        const QStringList found = qorvtest::rules::keyboardMisses(window, screen, check);
        misses << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    std::printf("%lld controls seen, %lld compared with a click, %lld widgets tried by a click\n", qlonglong(check.seen.size()),
                qlonglong(check.compared.size()), qlonglong(check.probed.size()));
    if (qEnvironmentVariableIsSet("QORV_KEYS_LOG"))
        for (auto it = check.seen.cbegin(); it != check.seen.cend(); ++it)
            std::printf("  %s%s\n", qPrintable(it.value()), check.compared.contains(it.key()) ? " (compared)" : "");
    misses << qorvtest::rules::uncompared(check);
    misses.removeDuplicates();
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join('\n').toStdString();
}

}  // namespace
