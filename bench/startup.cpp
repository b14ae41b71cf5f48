// Start-up of the app binary, as the broker sees it:
// - first paint: from starting the process to the login screen's first paint, on the first launch
//   and on a later one, against a bare window drawing the login screen's texts in the app's font
//   (startUp_baseline); a bare window without text (startUpBareWindow) shows the floor beneath;
// - the guide ready: from starting the process on a first launch to the first paint on screen of
//   the guide's loaded page, against a bare program showing the same packaged page in a web view
//   (startUpGuideReady_baseline), so the figure is what the app adds to the web engine.
// Needs a display (scripts/bench runs it under Xvfb); the app's own folders and configuration are
// fresh temporary ones.
//
//   xvfb-run -a -s "-noreset" env QT_QPA_PLATFORM=xcb bench_startup
//
// The display server must not reset when its last client leaves (-noreset), as a desktop's never
// does: each launch here is the server's only client, and a reset on its way out delays the next
// launch's connection by tens of milliseconds, a delay the baseline pays in full and the app, which
// connects later, only in part.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// How a launch went: the seconds to its first paint (negative when it ended without painting),
// and whether it then quit by itself, as the reporter asks it to.
struct Launch {
    double seconds = -1;
    bool quit = false;
};

// What the reporter waits for: the first paint of any window, or of a loaded web page.
enum class Paint { First, Page };

// Starts the program with the first-paint reporter preloaded and waits for its paint and its quit.
Launch secondsToFirstPaint(const QString& program, const QStringList& args, const QString& home,
                           Paint paint = Paint::First)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", QORV_FIRST_PAINT);
    env.insert("QORV_REPORT_PAINT", paint == Paint::Page ? "page" : "first");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    // No keyring: the secrets stay in memory, as on a desktop without one.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    Launch launch;
    QByteArray out;
    while (process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        if (out.contains("painted\n")) {
            launch.seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    // The reporter has asked the app to quit. Its shutdown is not part of the figure, but it is
    // waited for: a later launch starts from what this one saved on its way out, and a killed app
    // would leave its web engine's helper processes to the next iteration.
    launch.quit = process.waitForFinished(20000);
    if (!launch.quit) {
        process.kill();
        process.waitForFinished(30000);
    }
    return launch;
}

void launch(benchmark::State& state, const QString& program, const QString& dataDir, bool fresh,
            Paint paint = Paint::First)
{
    for (auto _ : state) {
        QTemporaryDir home;
        const QString data = fresh ? home.path() + "/app" : dataDir;
        const QStringList args = program != QORV_APP
            ? QStringList{}
            : QStringList{"--data-dir", data, "--cache-dir", home.path() + "/caches"};
        const Launch launch = secondsToFirstPaint(program, args, home.path(), paint);
        if (launch.seconds < 0) {
            state.SkipWithError("no first paint");
            break;
        }
        if (!launch.quit) {
            state.SkipWithError("did not quit within 20 s of the quit request");
            break;
        }
        state.SetIterationTime(launch.seconds);
    }
}

void startUpFirstLaunch(benchmark::State& state) { launch(state, QORV_APP, QString(), true); }

void startUpLaterLaunch(benchmark::State& state)
{
    QTemporaryDir data;
    QTemporaryDir home;
    // The first launch leaves the guide behind once it has shown it.
    secondsToFirstPaint(QORV_APP, {"--data-dir", data.path(), "--cache-dir", home.path() + "/caches"}, home.path(),
                        Paint::Page);
    launch(state, QORV_APP, data.path(), false);
}

void startUp_baseline(benchmark::State& state) { launch(state, QORV_TEXT_WINDOW, QString(), true); }

// Not a goal: the floor beneath the text window, to tell the font library's share.
void startUpBareWindow(benchmark::State& state) { launch(state, QORV_BARE_WINDOW, QString(), true); }

void startUpGuideReady(benchmark::State& state) { launch(state, QORV_APP, QString(), true, Paint::Page); }

void startUpGuideReady_baseline(benchmark::State& state) { launch(state, QORV_WEB_VIEW, QString(), true, Paint::Page); }

BENCHMARK(startUpFirstLaunch)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpLaterLaunch)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(startUp_baseline)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpBareWindow)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpGuideReady)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpGuideReady_baseline)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
