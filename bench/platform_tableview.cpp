// The list widget's cost: opening a table, a full scroll through it (every frame laid out and
// painted), and the memory it takes, for 100 and for 10,000 rows whose cells carry an image and
// three labels. With virtualised rows the two sizes should cost about the same per screen.
//
//   QT_QPA_PLATFORM=offscreen bench_platform_tableview
//   QT_QPA_PLATFORM=offscreen bench_platform_tableview --benchmark_filter=Open

#include "LocalPhone.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/lists/TableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

using namespace platform;

// Peak resident memory of the process, in kB.
double peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

class RowCell : public TableViewCell {
public:
    RowCell()
    {
        image = new ImageView(QRectF(10, 8, 64, 48), contentView());
        title = new Label(QRectF(84, 6, 220, 20), contentView());
        price = new Label(QRectF(84, 28, 220, 16), contentView());
        detail = new Label(QRectF(84, 46, 220, 14), contentView());
        price->setFontSize(13);
        detail->setFontSize(11);
    }
    ImageView* image;
    Label* title;
    Label* price;
    Label* detail;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(int n) : count(n)
    {
        picture = QImage(64, 48, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(120, 160, 200));
    }
    int count;
    QImage picture;
    int numberOfRowsInSection(TableView&, int) override { return count; }
    qreal heightForRowAtIndexPath(TableView&, const IndexPath&) override { return 66; }
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto* c = static_cast<RowCell*>(t.dequeueReusableCell(QStringLiteral("row")));
        c->image->setImage(picture);
        char buf[64];
        std::snprintf(buf, sizeof buf, "楼盘 %d", p.row);
        c->title->setText(QString::fromUtf8(buf));
        std::snprintf(buf, sizeof buf, "均价: %d元/㎡", 10000 + p.row);
        c->price->setText(QString::fromUtf8(buf));
        std::snprintf(buf, sizeof buf, "已有%d人推荐", p.row % 97);
        c->detail->setText(QString::fromUtf8(buf));
        return c;
    }
};

struct Screen {
    explicit Screen(int rows) : held(std::make_shared<Rows>(rows)), data(*held)
    {
        window = std::make_unique<QWidget>();
        window->resize(320, 568);
        table = new TableView(QRectF(0, 0, 320, 568), TableViewStyle::Plain, window.get());
        table->registerCell(QStringLiteral("row"), [] { return new RowCell; });
        table->setDataSource(held);
        table->setDelegate(held);
        window->show();
        table->reloadData();
        QApplication::processEvents();
    }
    std::shared_ptr<Rows> held;
    Rows& data;
    std::unique_ptr<QWidget> window;
    TableView* table;
};

void BM_OpenTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    int cells = 0;
    for (auto _ : state) {
        Screen s(rows);
        cells = s.table->cellWidgetCount();
        benchmark::DoNotOptimize(s.table);
        state.PauseTiming();
        s.window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cell_widgets"] = cells;
    state.counters["peak_kB"] = peakKb();
}

void BM_ScrollThrough(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Screen s(rows);
    const qreal end = s.table->maximumContentOffset().y();
    // One frame per 22 points, the distance a quick finger moves a list in a sixtieth of a second.
    const qreal step = 22;
    qint64 frames = 0;
    for (auto _ : state) {
        for (qreal y = 0; y <= end; y += step) {
            s.table->setContentOffset(QPointF(0, y));
            s.table->repaint();
            // Let the event loop run between frames, as it does on screen.
            if (++frames % 30 == 0) QApplication::processEvents();
        }
        s.table->setContentOffset(QPointF(0, 0));
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cell_widgets"] = s.table->cellWidgetCount();
    state.counters["peak_kB"] = peakKb();
}

// Heap bytes in use (small blocks and mapped ones), to tell what one table holds from the
// process's peak, which a single large paint or font load sets.
double heapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}

// The heap a shown table holds, for 10,000 rows against the same table with 100 rows: what the
// rows themselves cost once the screenful of cells is there.
void tableMemory(benchmark::State& state, int rows)
{
    {
        Screen warm(rows);  // fonts, glyph and style caches are the process's, not the table's
    }
    QApplication::processEvents();
    double grown = 0;
    for (auto _ : state) {
        const double before = heapKb();
        Screen s(rows);
        grown = heapKb() - before;
        benchmark::DoNotOptimize(s.table);
    }
    state.counters["table_kB"] = grown;
}
void BM_TableMemory(benchmark::State& state) { tableMemory(state, 10000); }
void BM_TableMemory_baseline(benchmark::State& state) { tableMemory(state, 100); }
BENCHMARK(BM_TableMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableMemory_baseline)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenTable)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollThrough)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
