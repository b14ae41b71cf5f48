// The client book with a thousand clients more than the demo broker's own, every page loaded:
// a scroll through each segment frame by frame (laid out and painted), with the slowest
// hundredth of the frames (p99, ms; the aim is at most 8) and the cell widgets alive, which must
// stay a screenful whatever the number of rows.
//
//   QT_QPA_PLATFORM=offscreen bench_clients_book

#include "LocalPhone.h"
#include "clients/book/ClientMainVC.h"
#include "platform/screens/NavigationController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace {

constexpr int kExtraClients = 1000;

devserver::Options withExtraClients()
{
    devserver::Options o;
    o.extraClients = kExtraClients;
    return o;
}

struct Book : bench::LocalPhone {
    Book() : bench::LocalPhone(withExtraClients())
    {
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

    std::shared_ptr<clients::ClientMainVC> book;
    std::shared_ptr<platform::NavigationController> nav;
};

void BM_ScrollClientBook(benchmark::State& state)
{
    Book b;
    b.showSegment(int(state.range(0)));
    platform::TableView* table = b.book->mainTablew();
    bench::ScrollFrames frames;
    for (auto _ : state) frames.scroll(table);
    state.counters["rows"] = double(b.book->rows().size());
    frames.report(state);
    state.counters["cell_widgets"] = table->cellWidgetCount();
}

// 0: "已推荐" in month groups; 1: "未推荐".
BENCHMARK(BM_ScrollClientBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
