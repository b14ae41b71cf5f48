// A paged list growing under a screen that shows its first page: pages 2 to 100 (990 more rows)
// appended one at a time through the list binder, as load-more answers arrive. Reports the time
// of the whole run and how many cells were configured by the appends: rows that do not come
// into view must cost none, and the cells on screen must not be filled again.
//
//   QT_QPA_PLATFORM=offscreen bench_ui_pagedlist

#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/screens/ViewController.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "ui/PagedListBinder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

class RowCell : public platform::TableViewCell {
public:
    // The configure function in Screen fills both the text label and the detail label, so the
    // style has to offer two texts.
    RowCell() : platform::TableViewCell(platform::TableViewCellStyle::Subtitle) {}
};

QJsonObject pageAnswer(int page)
{
    QJsonArray data;
    for (int i = 0; i < 10; ++i) {
        // Ids and prices do not repeat between pages: row 3 of page 2 is "2-3" at 10000 + 20 + 3 =
        // 10023.
        const QString id = QStringLiteral("%1-%2").arg(page).arg(i);
        data.append(QJsonObject{{"id", id}, {"name", "楼盘 " + id}, {"price", 10000 + page * 10 + i}});
    }
    return QJsonObject{{"result", 1}, {"errcode", 0}, {"data", data}};
}

struct Screen {
    Screen()
    {
        owner = std::make_shared<platform::ViewController>();
        platform::Application::instance()->setRootViewController(owner);
        // The table gets the controller's view as its parent; Screen keeps only a plain pointer to
        // it.
        table = new platform::TableView(QRectF(0, 0, 320, 568), platform::TableViewStyle::Plain, owner->view());
        table->show();
        ui::PagedListOptions o;
        // Ten rows of 60 points make 600, more than the table's 568, so page one alone fills the
        // screen and later rows start below its edge.
        o.rowHeight = 60;
        o.refreshDateKey = QStringLiteral("bench");
        o.emptyText = QStringLiteral("暂无数据");
        o.refreshHud = QString();
        o.loadMoreHud = QString();
        list = ui::PagedListBinder<>::create(owner, table, o);
        list->setCell<RowCell>(QStringLiteral("row"),
                               [](RowCell& cell, const QJsonObject& row, const platform::IndexPath&) {
                                   cell.textLabel()->setText(row.value("name").toString());
                                   cell.detailTextLabel()->setText(QString::number(row.value("price").toInt()));
                               });
        // Answers are given by hand, as the server's would arrive.
        list->send = [this](const ui::PageRequest&, api::HttpClient& client) { relay = client.delegate(); };
    }
    // The application was given the controller as its root, so it has to let go of it before the
    // next Screen is built.
    ~Screen() { platform::Application::instance()->setRootViewController(nullptr); }
    void answer(int page)
    {
        // Moved out before the call, so a request sent while the answer is handled can store its
        // own relay without it being lost. A request must have gone out before each answer, or the
        // pointer is null.
        auto r = std::move(relay);
        r->getHomeHouselistWithStatus(true, pageAnswer(page));
    }

    std::shared_ptr<platform::ViewController> owner;
    platform::TableView* table = nullptr;
    std::shared_ptr<ui::PagedListBinder<>> list;
    std::shared_ptr<api::HttpClientDlegate> relay;
};

void BM_AppendPagesWhilePageOneShows(benchmark::State& state)
{
    int configuredByAppends = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        screen->list->refresh();
        screen->answer(1);
        // Lets pending layout finish, so that page one's cells are already in the count taken
        // next.
        QApplication::processEvents();
        const int before = screen->list->configuredCells();
        state.ResumeTiming();

        // The 99 pages bring 990 rows. loadMore() has to come first each time, because its request
        // supplies the relay that answer() uses up.
        for (int page = 2; page <= 100; ++page) {
            screen->list->loadMore();
            screen->answer(page);
        }
        // Still timed, so work the appends put off to the event loop is charged to them.
        QApplication::processEvents();

        state.PauseTiming();
        // Overwritten in each iteration, so the counters report the last one; with page one's ten
        // rows the row count comes to 1000 when none is lost.
        configuredByAppends = screen->list->configuredCells() - before;
        rows = screen->table->numberOfRowsInSection(0);
        // The screen is torn down, and the events this leaves are handled, while the clock is
        // stopped.
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["cells_configured_by_appends"] = configuredByAppends;
}

BENCHMARK(BM_AppendPagesWhilePageOneShows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Declared before the application object that uses its paths, so the directory is removed only
    // after that object is gone.
    QTemporaryDir dir;
    platform::Application::Options options;
    options.dataDir = dir.path() + "/data";
    options.cacheDir = dir.path() + "/cache";
    options.config = platform::Config::defaults();
    // Screen reaches this object through instance(), so it must exist before any benchmark runs.
    auto app = std::make_unique<platform::Application>(options);
    app->window()->show();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::ProgressHUD::reset();
    // Destroyed by hand while the QApplication still exists, since its window cannot outlive that.
    app.reset();
    return 0;
}
