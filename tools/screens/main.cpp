// Writes a PNG of every screen the tour reaches: qorv-screens DIR [FILTER]
// With QORV_SCREENS_DARK=1 the screens are drawn under a dark desktop's palette and icons; they must
// look as under the light one.
#include "TourRunner.h"
#include "harness/DarkDesktop.h"
#include "harness/Ui.h"
#include "platform/web/WebEngine.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", platform::kChromiumFlags);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen there is no GPU: Qt Quick (which carries the web pages' frames) renders in software,
    // so that grabbing the window captures the pages too.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    // A caret that blinks would be in one picture and not in the next.
    QApplication::setCursorFlashTime(0);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qorv-screens DIR [FILTER]\n");
        return 2;
    }
    std::optional<qorvtest::DarkDesktop> dark;
    if (qEnvironmentVariableIntValue("QORV_SCREENS_DARK") != 0) dark.emplace();
    const QString outDir = args[1];
    QDir().mkpath(outDir);

    screens::TourRun run;
    run.filter = args.size() > 2 ? args[2] : QString();
    int written = 0, failed = 0;
    run.atScreen = [&](const screens::Stop& stop, const QString& name, QWidget*) {
        const QString file = QDir(outDir).filePath(
            QStringLiteral("%1-%2.png").arg(stop.order, 3, 10, QLatin1Char('0')).arg(name));
        if (!qorvtest::savePng(file)) {
            ++failed;
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return false;
        }
        ++written;
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    const screens::TourResult result = screens::runTour(run);
    if (!result.serverStarted) {
        std::fprintf(stderr, "qorv-screens: the devserver did not start\n");
        return 1;
    }
    std::printf("%d screens written to %s\n", written, qPrintable(outDir));
    return failed ? 1 : 0;
}
