// What the screen benchmarks share: the app against an in-process local operator server with the
// demo broker's stored login, a frame-by-frame scroll of a table, and the benchmark program's main.
#pragma once

#include "devserver/DevServer.h"
#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/lists/TableView.h"
#include "platform/views/Animation.h"
#include "support/ValidateHelper.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace bench {

// The app window shown against a fresh server seeded by `o`, animations instant. The owner puts
// its screens on the window and must take them off again in its own destructor: the server and
// the app go when this part is destroyed.
struct LocalPhone {
    explicit LocalPhone(devserver::Options o)
    {
        o.dbPath = ":memory:";
        server = std::make_unique<devserver::DevServer>(o);
        server->start(0);
        const QString base = QString::fromStdString(server->baseUrl());
        platform::Application::Options options;
        options.dataDir = dir.path() + "/data";
        options.cacheDir = dir.path() + "/cache";
        options.config = platform::Config::defaults();
        for (const char* key : {"apiHost", "webHost", "imageHost"}) options.config.set(key, base);
        options.config.set("apiBaseUrl", base + "/app/v1/");
        options.config.set("requestKey", QString::fromStdString(o.requestKey));
        app = std::make_unique<platform::Application>(options);
        app->urlOpener().setHandOffEnabled(false);
        app->window()->show();
        platform::Animation::setInstant(true);
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                             "lpassword");
    }
    ~LocalPhone()
    {
        server->stop();
        app.reset();
    }
    LocalPhone(const LocalPhone&) = delete;
    LocalPhone& operator=(const LocalPhone&) = delete;

    QTemporaryDir dir;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<platform::Application> app;
};

// The time of each frame of scrolls through a table, laid out and painted.
struct ScrollFrames {
    // One pass from the top to the end and back to the top, one frame per 22 points: a quick
    // finger's move in a sixtieth of a second.
    void scroll(platform::TableView* table)
    {
        const qreal end = table->maximumContentOffset().y();
        for (qreal y = 0; y <= end; y += 22) {
            QElapsedTimer t;
            t.start();
            table->setContentOffset(QPointF(0, y));
            table->repaint();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        table->setContentOffset(QPointF(0, 0));
        QApplication::processEvents();
    }
    // The frame count and the slowest hundredth of the frames, as "frames" and "p99_ms".
    void report(benchmark::State& state)
    {
        std::sort(ms.begin(), ms.end());
        state.counters["frames"] = double(ms.size());
        state.counters["p99_ms"] = ms.empty() ? 0 : ms[size_t(double(ms.size() - 1) * 0.99)];
    }

    std::vector<double> ms;
};

// A benchmark program's main: offscreen unless told otherwise, one application for every run.
inline int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
