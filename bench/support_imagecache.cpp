// Memory and disk hits of the image cache for a 100 KB JPEG.
#include "support/ZephImageCache.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

using support::ZephImageCache;

namespace {

// A photo-like JPEG of about 100 KB.
QByteArray jpegOfAbout100KB(QImage* decoded)
{
    QImage image(480, 360, QImage::Format_RGB32);
    // The fixed seed gives the same noise in each run, so the JPEG bytes stay the same and timings
    // can be compared between runs.
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(rng.bounded(40));
            // The masks keep each channel within one byte. At x = 479 with noise 39 the red value
            // is 239 + 39 = 278 and wraps to 22; green (at most 218) and blue (at most 219) never
            // wrap.
            image.setPixel(x, y, qRgb((x / 2 + noise) & 255, (y / 2 + noise) & 255, (x + y + noise) / 4 & 255));
        }
    }
    QByteArray best;
    // Quality falls in steps of 5 until the file is at most 102400 bytes. If no step fits, the
    // smallest setting tried, 10, is what remains in best.
    for (int quality = 95; quality >= 10; quality -= 5) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.write(image);
        best = bytes;
        if (bytes.size() <= 100 * 1024)
            break;
    }
    *decoded = QImage::fromData(best);
    // The caller's image was decoded from these same bytes, so it carries the JPEG's losses and
    // matches what a disk read decodes.
    return best;
}

struct Fixture {
    // Declared before the cache, so it is destroyed after it and the directory outlives its user.
    QTemporaryDir root;
    ZephImageCache cache;
    QImage image;
    QByteArray bytes;
    const QString key = "http://img.example.com/upload/2015/08/house_small.jpg";
    Fixture()
    {
        bytes = jpegOfAbout100KB(&image);
        cache.setCacheRoot(root.path());
        cache.setBundleIdentifier("com.example.bench");
        cache.storeImage(image, bytes, key, true);
        // The store above may still be writing; the disk benchmarks need the file to be there
        // before their first read.
        cache.waitForDiskWork();
    }
};

Fixture& fixture()
{
    // Built by whichever benchmark asks first, which is after main() has made the application
    // object, and then shared by all of them.
    static Fixture f;
    return f;
}

void memoryHit(benchmark::State& state)
{
    Fixture& f = fixture();
    // Another benchmark may have cleared the memory cache, so the image is put back first, in
    // memory only.
    f.cache.storeImage(f.image, f.key, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.cache.imageFromKey(f.key, false));
    state.counters["jpeg_bytes"] = double(f.bytes.size());
}
BENCHMARK(memoryHit);

// The synchronous path: read the file and decode it on the calling thread.
void diskHit(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Emptying the memory cache is not timed, but without it only the first lookup would reach
        // the disk.
        state.PauseTiming();
        f.cache.clearMemory();
        state.ResumeTiming();
        const QImage image = f.cache.imageFromKey(f.key, true);
        if (image.isNull())
            state.SkipWithError("disk miss");
        benchmark::DoNotOptimize(image);
    }
    state.counters["jpeg_bytes"] = double(f.bytes.size());
}
BENCHMARK(diskHit)->Unit(benchmark::kMicrosecond);

// The image library reading and decoding the same file, nothing else.
void diskHit_baseline(benchmark::State& state)
{
    Fixture& f = fixture();
    // Looked up once outside the loop, so the baseline does not pay for turning the key into a
    // path.
    const QString path = f.cache.cachePathForKey(f.key);
    for (auto _ : state) {
        const QImage image(path);
        if (image.isNull())
            state.SkipWithError("not readable");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(diskHit_baseline)->Unit(benchmark::kMicrosecond);

// The path the views take: a query read on the background queue, answered on the main thread.
struct Waiter : support::ZephImageCacheDelegate {
    // Set by both callbacks, so a miss ends the wait as well as a hit.
    bool done = false;
    void imageCacheDidFindImage(ZephImageCache&, const QImage&, const QString&,
                                const QVariantMap&) override
    {
        done = true;
    }
    void imageCacheDidNotFindImage(ZephImageCache&, const QString&, const QVariantMap&) override
    {
        done = true;
    }
};

void diskQueryRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.cache.clearMemory();
        state.ResumeTiming();
        // The query is given this object's address, so the iteration must not end before one of
        // the callbacks has run.
        Waiter waiter;
        f.cache.queryDiskCacheForKey(f.key, &waiter);
        while (!waiter.done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}
BENCHMARK(diskQueryRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
