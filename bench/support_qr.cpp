// Rendering the broker's shop link as a plain and a styled QR image at 270 points.
#include "support/QRCodeGenerator.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

using support::QRCodeGenerator;

namespace {

// 60 characters, like the shop page's address with its code.
const QString kLink = "http://m.example.com/qorvagent/html/SharingShop.html?mc=A1b2";

void plainQr(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QRCodeGenerator::qrImageForString(kLink, 270));
    state.counters["chars"] = double(kLink.size());
}
BENCHMARK(plainQr)->Unit(benchmark::kMicrosecond);

// The encoder alone, its modules (with the same quiet zone) scaled into a 270-pixel image.
void plainQr_baseline(benchmark::State& state)
{
    const QByteArray bytes = kLink.toUtf8();
    for (auto _ : state) {
        QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
        if (!code) {
            state.SkipWithError("not encoded");
            break;
        }
        const int n = code->width;
        QImage modules(n + 6, n + 6, QImage::Format_ARGB32_Premultiplied);
        modules.fill(Qt::transparent);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (code->data[r * n + c] & 1)
                    modules.setPixel(c + 3, r + 3, 0xff000000u);
        QRcode_free(code);
        benchmark::DoNotOptimize(modules.scaled(270, 270, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}
BENCHMARK(plainQr_baseline)->Unit(benchmark::kMicrosecond);

void styledQr(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QRCodeGenerator::qrImageForString(kLink, 270, 1, 1, QColor(20, 90, 200)));
}
BENCHMARK(styledQr)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
