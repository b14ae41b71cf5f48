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
