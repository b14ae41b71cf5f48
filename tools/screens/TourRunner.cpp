#include "TourRunner.h"

#include "app/FeatureRoutes.h"
#include "devserver/DevServer.h"
#include "harness/Fades.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/SecretStore.h"
#include "platform/core/Timer.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "support/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace screens {

std::vector<Stop>& stops()
{
    static std::vector<Stop> s;
    return s;
}

namespace {

// True when the image holds more than one colour (a page's frame has arrived).
bool hasContent(const QImage& image)
{
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Web pages are drawn by the browser engine on its own threads and reach the window as frames of
// a Qt Quick surface: every visible page has loaded and told of its first frame after the load
// (WebView::awaitsPage), and that frame shows on its surface, before the window is grabbed. A page
// that failed has no frame to wait for.
void waitForWebFrames(QWidget* window)
{
    qorvtest::waitFor([window] { return qorvtest::pagesIdle(window); }, 20000);
    std::vector<QPointer<QWidget>> surfaces;
    for (const platform::WebView* web : window->findChildren<platform::WebView*>()) {
        if (!web->isVisible() || !web->hasPaintedPage()) continue;
        for (QWidget* child : web->findChildren<QWidget*>())
            if (child->isVisible() && child->inherits("QQuickWidget")) surfaces.emplace_back(child);
    }
    qorvtest::waitFor([&] {
        for (const auto& s : surfaces)
            if (s && !hasContent(s->grab().toImage())) return false;
        return true;
    }, 4000);
}

devserver::DevServer* g_server = nullptr;

}  // namespace

devserver::DevServer* tourServer() { return g_server; }

namespace {
bool appIdle()
{
    return qorvtest::networkIdle() && (!g_server || g_server->activeRequests() == 0);
}
}  // namespace

void waitForRest() { qorvtest::waitForRest(appIdle, 20000); }

TourResult runTour(const TourRun& run)
{
    TourResult result;
    QTemporaryDir tmp;
    devserver::Options serverOptions;
    serverOptions.dbPath = (tmp.path() + "/devserver.db").toStdString();
    devserver::DevServer server(serverOptions);
    const int port = server.start(0);
    if (port <= 0) return result;
    result.serverStarted = true;
    g_server = &server;
    const QString base = QString::fromStdString(server.baseUrl());
    if (run.serverStarted) run.serverStarted(server);

    auto all = stops();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    // A stop of another part runs unchecked, so that the server holds at each stop what it holds
    // when the whole tour runs.
    auto runStop = [&](const Stop& stop, bool checked) {
        QTemporaryDir dir;
        auto clock = std::make_shared<platform::FakeClock>(1765612800000LL);  // 2025-12-13 08:00 UTC
        platform::Clock::install(clock);
        platform::Animation::setInstant(true);
        platform::Application::Options options;
        options.screenSize = stop.screenSize;
        options.dataDir = dir.path() + "/data";
        options.cacheDir = dir.path() + "/cache";
        QDir().mkpath(options.dataDir);
        QDir().mkpath(options.cacheDir);
        options.config = platform::Config::defaults();
        for (const char* key : {"apiHost", "webHost", "imageHost"}) options.config.set(key, base);
        options.config.set("apiBaseUrl", base + "/app/v1/");
        options.config.set("requestKey", QString::fromStdString(serverOptions.requestKey));
        {
            platform::Application application(options);
            // Each stop starts with its own empty settings; secrets stay in memory.
            support::SettingsStore::instance().open(options.dataDir + "/settings.json",
                                                    std::make_shared<platform::MemorySecretStore>());
            application.urlOpener().setHandOffEnabled(false);
            // The property screens' buttons open client screens, as the app's start connects them.
            app::installFeatureRoutes();
            application.window()->show();
            TourContext context;
            context.waitForPictures = [&run, &application] {
                if (!run.waitForPictures) return;
                QWidget* window = application.window();
                qorvtest::waitForRest([window] {
                    return appIdle() && qorvtest::picturesIdle() && qorvtest::pagesIdle(window);
                }, 20000);
            };
            context.act = [&run, &stop, checked](const Act& act) {
                if (run.act && checked) run.act(stop, act);
                else act.press();
            };
            context.server = &server;
            context.serverUrl = base;
            context.shot = [&](const QString& name) {
                // Every check sees the screen at rest, its pictures in: one arriving between two
                // looks of a check would read as the check's own doing.
                qorvtest::waitForRest([] { return appIdle() && qorvtest::picturesIdle(); }, 20000);
                // A run that looks at pictures sees its pages drawn too.
                context.waitForPictures();
                if (run.waitForWebFrames) waitForWebFrames(application.window());
                qorvtest::waitForFieldFades(application.window());
                if (!checked) return;
                ++result.screens;
                if (run.atScreen && !run.atScreen(stop, name, application.window())) ++result.failed;
            };
            stop.run(context);
            platform::AlertView::dismissAll();
            platform::ActionSheet::dismissAll();
            platform::ProgressHUD::reset();
        }
        platform::TimerScheduler::reset();
        qorvtest::waitForPostedEvents();
        platform::Clock::install(nullptr);
    };
    int index = 0;
    for (const auto& stop : all) {
        if (!run.filter.isEmpty() && !stop.name.contains(run.filter)) continue;
        if (index++ % run.parts != run.part) {
            runStop(stop, false);
            continue;
        }
        do runStop(stop, true);
        while (run.runAgain && run.runAgain(stop));
    }
    g_server = nullptr;
    server.stop();
    return result;
}

bool takeTourStops(TourRun& run)
{
    if (qEnvironmentVariableIsSet("QORV_TOUR_FILTER")) run.filter = qEnvironmentVariable("QORV_TOUR_FILTER");
    const QString part = qEnvironmentVariable("QORV_TOUR_PART");
    if (part.isEmpty()) return true;
    const QStringList kn = part.split(QLatin1Char('/'));
    bool kOk = false, nOk = false;
    const int k = kn.size() == 2 ? kn[0].toInt(&kOk) : 0;
    const int n = kn.size() == 2 ? kn[1].toInt(&nOk) : 0;
    if (!kOk || !nOk || n < 1 || k < 1 || k > n) {
        std::fprintf(stderr, "QORV_TOUR_PART=%s: expected K/N with 1 <= K <= N\n", qPrintable(part));
        return false;
    }
    run.part = k - 1;
    run.parts = n;
    return true;
}

}  // namespace screens
