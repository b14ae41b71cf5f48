// The client book with a thousand clients more than the demo broker's own, every page loaded:
// a scroll through each segment frame by frame (laid out and painted), with the slowest
// hundredth of the frames (p99, ms; the aim is at most 8) and the cell widgets alive, which must
// stay a screenful whatever the number of rows.
//
//   QT_QPA_PLATFORM=offscreen bench_clients_book

#include "clients/book/ClientMainVC.h"
#include "devserver/DevServer.h"
#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Animation.h"
#include "support/ValidateHelper.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kExtraClients = 1000;

struct Book {
    Book()
    {
        devserver::Options o;
        o.dbPath = ":memory:";
        o.extraClients = kExtraClients;
        server = std::make_unique<devserver::DevServer>(o);
        server->start(0);
        const QString base = QString::fromStdString(server->baseUrl());
        platform::Application::Options options;
        options.dataDir = dir.path() + "/data";
        options.cacheDir = dir.path() + "/cache";
        options.config = platform::Config::defaults();
        for (const char* key : {"apiHost", "webHost", "imageHost"}) options.config.set(key, base);
        options.config.set("apiBaseUrl", base + "/app/v1/");
        options.config.set("requestKey", "qv-dev-7f3a91c2");
        app = std::make_unique<platform::Application>(options);
        app->urlOpener().setHandOffEnabled(false);
        app->window()->show();
        platform::Animation::setInstant(true);
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                             "lpassword");
        book = std::make_shared<clients::ClientMainVC>();
        nav = platform::NavigationController::create(book);
        app->setRootViewController(nav);
        settle();
    }
    ~Book()
    {
        app->setRootViewController(nullptr);
        nav.reset();
        book.reset();
        QApplication::processEvents();
        server->stop();
        app.reset();
    }
    void settle()
    {
        QElapsedTimer t;
        t.start();
        do QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (book->isLoading() && t.elapsed() < 20000);
    }
    // Every page of the current segment.
    void loadAll()
    {
        settle();
        for (;;) {
            const size_t before = book->rows().size();
            book->footerRereshing();
            settle();
            if (book->rows().size() == before) break;
        }
    }
    void showSegment(int index)
    {
        book->segmentedControl()->setSelectedSegmentIndex(index);
        book->segmentSelected();
        loadAll();
    }

    QTemporaryDir dir;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<clients::ClientMainVC> book;
    std::shared_ptr<platform::NavigationController> nav;
};

void BM_ScrollClientBook(benchmark::State& state)
{
    Book b;
    b.showSegment(int(state.range(0)));
    platform::TableView* table = b.book->mainTablew();
    const qreal end = table->maximumContentOffset().y();
    std::vector<double> frames;
    for (auto _ : state) {
        // One frame per 22 points, a quick finger's move in a sixtieth of a second.
        for (qreal y = 0; y <= end; y += 22) {
            QElapsedTimer t;
            t.start();
            table->setContentOffset(QPointF(0, y));
            table->repaint();
            frames.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        table->setContentOffset(QPointF(0, 0));
        QApplication::processEvents();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["rows"] = double(b.book->rows().size());
    state.counters["frames"] = double(frames.size());
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[size_t(double(frames.size() - 1) * 0.99)];
    state.counters["cell_widgets"] = table->cellWidgetCount();
}

// 0: "已推荐" in month groups; 1: "未推荐".
BENCHMARK(BM_ScrollClientBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
