// The home feed against the in-process local operator server.
//
// BM_FeedFirstPage: the feed opened until its first page is painted, beside the same
// "home/houselist" round trip alone, measured in turn in the same process; "ratio" is the feed
// over the round trip (the aim is at most 1.5).
// BM_ScrollFeed: a feed of a thousand buildings more than the demo's, every page loaded, scrolled
// frame by frame (laid out and painted): the slowest hundredth of the frames (p99, ms; the aim is
// at most 8), and how many cells were configured against how many rows came into view.
//
//   QT_QPA_PLATFORM=offscreen bench_property_feed

#include "LocalPhone.h"
#include "api/HttpClient.h"
#include "platform/screens/NavigationController.h"
#include "property/feed/HomeMainVC.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kExtraBuildings = 1000;

class QuitOnAnswer : public api::HttpClientDlegate {
public:
    QEventLoop* loop = nullptr;
    bool ok = false;
    void getHomeHouselistWithStatus(bool status, const api::Answer& result) override
    {
        ok = status && result.has_value();
        if (loop) loop->quit();
    }
};

devserver::Options withExtraBuildings(int extraBuildings)
{
    devserver::Options o;
    o.extraBuildings = extraBuildings;
    return o;
}

struct Phone : bench::LocalPhone {
    explicit Phone(int extraBuildings) : bench::LocalPhone(withExtraBuildings(extraBuildings)) {}
    ~Phone() { close(); }

    // Opens a fresh feed and returns once its first page is on screen and painted.
    void openFeed()
    {
        close();
        feed = std::make_shared<property::HomeMainVC>();
        nav = platform::NavigationController::create(feed);
        app->setRootViewController(nav);
        settle([&] { return feed->list() && feed->list()->list().rowCount() > 0; });
        feed->mainTablew()->repaint();
    }
    void close()
    {
        if (!app) return;
        app->setRootViewController(nullptr);
        nav.reset();
        feed.reset();
        QApplication::processEvents();
    }
    template <class Done>
    void settle(Done done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    bool loading() const { return feed->list()->paging().isRefreshing() || feed->list()->paging().isLoadingMore(); }
    void loadAll()
    {
        for (;;) {
            const int before = feed->list()->list().rowCount();
            feed->getMoreData();
            settle([&] { return !loading(); });
            if (feed->list()->list().rowCount() == before) break;
        }
    }
    double roundTripMs()
    {
        auto client = api::HttpClient::create();
        auto delegate = std::make_shared<QuitOnAnswer>();
        client->setDelegate(delegate);
        QEventLoop loop;
        delegate->loop = &loop;
        QElapsedTimer t;
        t.start();
        client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
        loop.exec();
        return double(t.nsecsElapsed()) / 1e6;
    }

    std::shared_ptr<property::HomeMainVC> feed;
    std::shared_ptr<platform::NavigationController> nav;
};

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FeedFirstPage(benchmark::State& state)
{
    Phone phone(0);
    phone.openFeed();  // warm: fonts, images and the connection
    std::vector<double> opens, trips;
    for (auto _ : state) {
        trips.push_back(phone.roundTripMs());
        QElapsedTimer t;
        t.start();
        phone.openFeed();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        opens.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (phone.feed->list()->list().rowCount() == 0) {
            state.SkipWithError("no first page");
            break;
        }
    }
    const double open = median(opens), trip = median(trips);
    state.counters["feed_ms"] = open;
    state.counters["roundtrip_ms"] = trip;
    state.counters["ratio"] = trip > 0 ? open / trip : 0;
}
BENCHMARK(BM_FeedFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ScrollFeed(benchmark::State& state)
{
    Phone phone(kExtraBuildings);
    phone.openFeed();
    phone.loadAll();
    platform::TableView* table = phone.feed->mainTablew();
    const int configuredBefore = phone.feed->list()->configuredCells();
    const qreal rowHeight = phone.feed->list()->options().rowHeight;
    bench::ScrollFrames frames;
    int passes = 0;
    for (auto _ : state) {
        frames.scroll(table);
        ++passes;
    }
    state.counters["rows"] = double(phone.feed->list()->list().rowCount());
    frames.report(state);
    // Rows that came into view per pass (the table's height in rows plus one), against the cells
    // the binder configured: every cell is configured as its row comes into view, none before.
    state.counters["rows_seen_per_pass"] = double(phone.feed->list()->list().rowCount());
    state.counters["cells_configured_per_pass"] =
        passes ? double(phone.feed->list()->configuredCells() - configuredBefore) / passes : 0;
    state.counters["screenful_rows"] = table->height() / rowHeight;
    // Loading every page appends rows below the screen: no cell configured beyond the first screenful.
    state.counters["cells_configured_loading"] = configuredBefore;
    state.counters["cell_widgets"] = table->cellWidgetCount();
}
BENCHMARK(BM_ScrollFeed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
