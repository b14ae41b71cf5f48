// Every picture on every screen the screenshot tour reaches keeps its own proportions. ctest runs
// this once more at twice the pixel density, where artwork is rendered afresh for the screen.
#include "TourRunner.h"
#include "harness/Services.h"
#include "rules/PictureRules.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(TourPictures, EveryPictureKeepsItsOwnShape)
{
    QStringList misses;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.atScreen = [&](const screens::Stop&, const QString& screen, QWidget* window) {
        QStringList off = qorvtest::rules::picturesOffShape(window);
        // The shapes are those of the pictures as they came: none may still be on its way.
        if (!qorvtest::picturesIdle()) off << QStringLiteral("a remote picture is still on its way");
        for (const QString& line : off) misses << screen + QStringLiteral(": ") + line;
        return off.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    EXPECT_GT(result.screens, 0);
    EXPECT_TRUE(misses.isEmpty()) << "at a pixel ratio of " << qApp->devicePixelRatio() << ":\n"
                                  << misses.join('\n').toStdString();
}

}  // namespace
