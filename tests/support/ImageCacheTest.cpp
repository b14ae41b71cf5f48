/*
 * Exercises a two-level image cache, memory in front of disk files, and the download manager that
 * sits on it. Cache tests run in a temporary root and call waitForDiskWork before they look at
 * files, because stores and disk queries finish after the call that started them. Answers from
 * disk or network arrive through the event loop, so those tests spin it with qWaitFor and then
 * check what the recording delegates were told. The manager tests reuse the cache fixture and add
 * a local HTTP server that can hold an answer back, which lets them look at a download while it is
 * still running.
 */
#include "TestImages.h"
#include "TinyHttpServer.h"

#include "harness/FileSizeLimit.h"
#include "harness/Ui.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "support/LumagrabManager.h"
#include "support/SettingsStore.h"
#include "support/ZephImageCache.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using support::LumagrabManager;
using support::LumagrabManagerDelegate;
using support::ZephImageCache;
using support::ZephImageCacheDelegate;
using supporttest::pngBytes;
using supporttest::solid;
using supporttest::TinyHttpServer;

namespace {

QString key(int i)
{
    // The sum is wrapped in QChar so that a letter is appended, not a number: key(0) ends in a.jpg
    // and key(20) in u.jpg.
    return QStringLiteral("http://img.example.com/house/") + QChar(u'a' + i) + QStringLiteral(".jpg");
}

// Keeps answers in order of arrival. infos runs parallel to found only; a miss adds nothing to it.
struct QueryRecorder : ZephImageCacheDelegate {
    QList<QString> found;
    QList<QString> missing;
    QList<QVariantMap> infos;
    void imageCacheDidFindImage(ZephImageCache&, const QImage&, const QString& k,
                                const QVariantMap& info) override
    {
        found << k;
        infos << info;
    }
    void imageCacheDidNotFindImage(ZephImageCache&, const QString& k, const QVariantMap&) override
    {
        missing << k;
    }
};

// Counts what the manager tells it and, when given a list, appends itself there, so that views
// sharing one list show the order in which they were told.
struct View : LumagrabManagerDelegate {
    explicit View(QList<View*>* order = nullptr) : order(order) {}
    // Not owned and may be null; a list passed in has to outlive the view.
    QList<View*>* order;
    QImage image;
    int finished = 0;
    int failed = 0;
    QString error;
    void webImageManagerDidFinishWithImage(LumagrabManager&, const QImage& i) override
    {
        image = i;
        ++finished;
        if (order)
            order->append(this);
    }
    void webImageManagerDidFailWithError(LumagrabManager&, const QString& e) override
    {
        error = e;
        ++failed;
        if (order)
            order->append(this);
    }
    // Tests wait on this sum when either outcome should end the wait, so an unexpected result
    // fails the next check at once instead of running into the timeout.
    int answers() const { return finished + failed; }
};

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        cache.setCacheRoot(root.path());
        cache.setBundleIdentifier("com.example.qorvagent");
    }
    // Worked out from the root and the identifier rather than asked of the cache, so the checks do
    // not depend on the cache's own idea of its folder.
    QString folder() const { return root.filePath("com.example.qorvagent"); }

    // Declared before the cache and so destroyed after it: the directory is still there for as
    // long as the cache lives.
    QTemporaryDir root;
    ZephImageCache cache;
};

}  // namespace

TEST_F(ImageCacheTest, MemoryKeepsTheTenStoredLastAndDiskKeepsAll)
{
    // Eleven stores are one more than memory holds, so key(0), the oldest, is the one pushed out.
    for (int i = 0; i < 11; ++i)
        cache.storeImage(solid(qRgb(i, 0, 0)), key(i));
    cache.waitForDiskWork();
    EXPECT_EQ(cache.memoryCount(), 10);
    EXPECT_FALSE(cache.memoryHas(key(0)));
    EXPECT_TRUE(cache.memoryHas(key(10)));
    EXPECT_TRUE(QFile::exists(cache.cachePathForKey(key(0))));
    // With false the lookup stops at memory, so the result is null although the file was just seen
    // on disk.
    EXPECT_TRUE(cache.imageFromKey(key(0), false).isNull());
    // Read back from disk, it enters memory again.
    EXPECT_EQ(cache.imageFromKey(key(0)).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(cache.memoryHas(key(0)));
}

TEST_F(ImageCacheTest, KeyOrderListQuirks)
{
    // A key stored twice is listed twice: when the older entry is trimmed the image leaves
    // memory although it was stored again.
    cache.storeImage(solid(qRgb(1, 1, 1)), key(0), false);
    cache.storeImage(solid(qRgb(2, 2, 2)), key(0), false);
    // The order list now reads 0, 0, 1 to 9, which is eleven entries. Trimming to ten drops the
    // first 0 and its image with it, so nine images remain while the list still names key(0) once.
    for (int i = 1; i <= 9; ++i)
        cache.storeImage(solid(qRgb(i, 0, 0)), key(i), false);
    EXPECT_FALSE(cache.memoryHas(key(0)));
    EXPECT_EQ(cache.memoryCount(), 9);

    // clearMemory keeps the order list; the next stores trim the old entries first.
    cache.clearMemory();
    EXPECT_EQ(cache.memoryCount(), 0);
    EXPECT_EQ(cache.keyCache().size(), 10);
    cache.storeImage(solid(qRgb(5, 5, 5)), key(20), false);
    // key(20) makes eleven entries again; the stale key(0) at the front is trimmed, which costs no
    // live image, and the size is back at ten.
    EXPECT_EQ(cache.keyCache().size(), 10);
    EXPECT_TRUE(cache.memoryHas(key(20)));
}

TEST_F(ImageCacheTest, DiskFilesAreNamedByTheMd5OfTheUrlAndHoldTheBytes)
{
    const QImage image = solid(qRgb(10, 200, 30));
    const QByteArray bytes = pngBytes(image);
    // Over 500 characters, more than common file systems allow in a file name, so this key can
    // only be stored under a name of fixed length.
    const QString longKey = key(1) + QString(500, u'x');
    cache.storeImage(image, bytes, longKey, true);
    cache.storeImage(image, key(2));  // no bytes: its JPEG encoding
    cache.storeImage(image, key(3), false);  // memory only
    cache.waitForDiskWork();

    const QString path = cache.cachePathForKey(longKey);
    EXPECT_EQ(QFileInfo(path).fileName().size(), 32);
    EXPECT_EQ(QFileInfo(path).fileName(), ZephImageCache::fileNameForKey(longKey));
    // The published MD5 digest of "abc". It pins the name to lower-case hex of the plain key, so
    // files already on disk are still found after a change to the naming code.
    EXPECT_EQ(ZephImageCache::fileNameForKey("abc"), "900150983cd24fb0d6963f7d28e17f72");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    QFile jpeg(cache.cachePathForKey(key(2)));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // FF D8 is the marker that opens a JPEG stream.
    EXPECT_TRUE(jpeg.readAll().startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFile::exists(cache.cachePathForKey(key(3))));
    // Only two files count: key(3) was stored with false and has none.
    EXPECT_EQ(cache.getSize(), QFileInfo(path).size() + QFileInfo(jpeg).size());

    cache.removeImageForKey(longKey);
    // Checked without waiting, so the removal has to be finished on disk when the call returns.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(cache.memoryHas(longKey));
}

TEST_F(ImageCacheTest, QueryAnswersFromMemoryAtOnceAndFromDiskLater)
{
    QueryRecorder recorder;
    cache.storeImage(solid(qRgb(1, 2, 3)), key(1));
    // A memory hit calls the delegate inside this call, and the info map given here comes back
    // with the answer.
    cache.queryDiskCacheForKey(key(1), &recorder, {{"n", 1}});
    EXPECT_EQ(recorder.found, QList<QString>{key(1)});
    EXPECT_EQ(recorder.infos.value(0).value("n").toInt(), 1);

    // The file has to be written before memory is cleared, or the next query could find the image
    // in neither place.
    cache.waitForDiskWork();
    cache.clearMemory();
    cache.queryDiskCacheForKey(key(1), &recorder);
    cache.queryDiskCacheForKey(key(2), &recorder);
    EXPECT_EQ(recorder.found.size(), 1);  // not before returning
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.found.size() == 2 && recorder.missing.size() == 1; }, 30000));
    // A disk hit also puts the image back into memory.
    EXPECT_TRUE(cache.memoryHas(key(1)));
    EXPECT_EQ(recorder.missing, QList<QString>{key(2)});
}

TEST_F(ImageCacheTest, AnswersForADelegateThatWentAwayAreDropped)
{
    cache.storeImage(solid(qRgb(1, 2, 3)), key(1));
    cache.waitForDiskWork();
    cache.clearMemory();
    {
        QueryRecorder gone;
        cache.queryDiskCacheForKey(key(1), &gone);
        // Waiting inside the scope lets the read finish while the delegate is alive. Its answer is
        // then still queued when the delegate is destroyed, which is the case under test.
        cache.waitForDiskWork();
    }
    QueryRecorder later;
    cache.queryDiskCacheForKey(key(1), &later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.found.size() == 1; }, 30000));
    // Both reads have run and their answers, posted in turn, have been delivered.
    cache.waitForDiskWork();
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    // The new recorder may occupy the same stack address as the destroyed one. If delegates were
    // matched by bare pointer, both answers would land here and the count would be 2.
    EXPECT_EQ(later.found.size(), 1);
}

TEST_F(ImageCacheTest, CleanDiskRemovesFilesAWeekOldOrOlderByTheAppClock)
{
    // A fixed clock makes the file ages below exact. install returns the clock it replaces, which
    // goes back on the last line because it is shared by the whole process.
    auto clock = std::make_shared<platform::FakeClock>(1900000000000LL);
    auto previous = platform::Clock::install(clock);
    const QString old = cache.cachePathForKey(key(1));
    const QString young = cache.cachePathForKey(key(2));
    QDir().mkpath(folder() + "/sub");
    // A file one level down shows that cleaning descends into subfolders.
    const QString nested = folder() + "/sub/f";
    for (const QString& p : {old, young, nested}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const qint64 weekMs = 604800LL * 1000;
    // Sets the modification time relative to the fake clock. ReadWrite keeps the content, and
    // nothing is written afterwards that would move the time again.
    auto setAge = [&](const QString& p, qint64 ageMs) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(clock->nowMs() - ageMs),
                                  QFileDevice::FileModificationTime));
    };
    // The limit is inclusive: a file aged exactly 604,800,000 ms goes, while one aged 1000 ms less
    // stays.
    setAge(old, weekMs);
    setAge(young, weekMs - 1000);
    setAge(nested, weekMs + 5000);
    cache.cleanDisk();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(young));
    EXPECT_FALSE(QFile::exists(nested));
    platform::Clock::install(previous);
}

// Over its size limit the cache loses its least recently written files first, until it fits;
// the same at quit and in the background at start.
TEST_F(ImageCacheTest, CleanDiskDropsTheOldestFilesUntilTheCacheFitsItsLimit)
{
    auto clock = std::make_shared<platform::FakeClock>(1900000000000LL);
    auto previous = platform::Clock::install(clock);
    const qint64 hourMs = 3600LL * 1000;
    // Both routes must give the same result; the second pass starts from the folder emptied at the
    // end of the first.
    for (const char* way : {"at once", "in the background"}) {
        SCOPED_TRACE(way);
        // Five files of 100 bytes, key(0) the oldest (5 hours), key(4) the youngest (1 hour).
        for (int i = 0; i < 5; ++i) {
            QFile f(cache.cachePathForKey(key(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100, 'x'));
            ASSERT_TRUE(f.flush());  // before the time is set: a later write would move it
            ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(clock->nowMs() - (5 - i) * hourMs),
                                      QFileDevice::FileModificationTime));
        }
        // Five files make 500 bytes. Dropping two leaves 300, still over 250; dropping the third
        // leaves 200, which fits, so key(3) and key(4) survive. All are hours old, so the age rule
        // plays no part.
        cache.setMaxDiskBytes(250);
        // Wrapped in QByteArray so that == compares the text, not two pointers.
        if (QByteArray(way) == "at once") {
            cache.cleanDisk();
        } else {
            cache.cleanDiskInBackground();
            cache.waitForDiskWork();
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(QFile::exists(cache.cachePathForKey(key(i))), i >= 3) << i;
        EXPECT_EQ(cache.getSize(), 200);
        // Under the limit nothing young goes.
        cache.setMaxDiskBytes(ZephImageCache::kMaxDiskBytes);
        cache.cleanDisk();
        EXPECT_EQ(cache.getSize(), 200);
        cache.clearDisk();
    }
    platform::Clock::install(previous);
}

TEST_F(ImageCacheTest, ClearDiskEmptiesOnlyTheAppsOwnFolder)
{
    cache.storeImage(solid(qRgb(1, 2, 3)), key(1));
    cache.waitForDiskWork();
    QFile neighbour(root.filePath("neighbour.txt"));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.write("keep");
    neighbour.close();
    EXPECT_GT(cache.getSize(), 0);
    cache.clearDisk();
    EXPECT_EQ(cache.getSize(), 0);
    // The folder itself stays, only its content goes.
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(QFile::exists(root.filePath("neighbour.txt")));

    // An identifier that names no folder of our own leaves the disk alone.
    for (const char* bad : {"", ".", "..", "a/b", "../x"}) {
        // Joined to the root, "." would name the root itself, ".." its parent, and the last two a
        // path of more than one step. For each of them diskCache is empty, so clearing and
        // cleaning have no folder to work on.
        cache.setBundleIdentifier(bad);
        EXPECT_TRUE(cache.diskCache().isEmpty()) << bad;
        cache.clearDisk();
        cache.cleanDisk();
        // The neighbour file still holds four bytes, so zero shows that the root is not measured
        // in the folder's place.
        EXPECT_EQ(cache.getSize(), 0);
        EXPECT_TRUE(QFile::exists(root.filePath("neighbour.txt"))) << bad;
    }
}

// A picture written as the disk fills up (here the process may write no file past 64 bytes)
// leaves the one stored before under its key whole, and no half-written file beside it; once
// space is back the new picture goes in.
TEST_F(ImageCacheTest, APictureWrittenOnAFullDiskLeavesTheOneStoredBeforeWhole)
{
    const QImage before = solid(qRgb(200, 0, 0));
    cache.storeImage(before, pngBytes(before), key(1), true);
    cache.waitForDiskWork();
    // A picture small enough to wait in the file's buffer until the end.
    QImage after(48, 48, QImage::Format_RGB32);
    // A varied pattern keeps the PNG well above the 64 bytes allowed below; a single colour might
    // compress too far.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) after.setPixel(x, y, qRgb(x * 5, y * 5, (x * y) % 256));
    const QByteArray afterBytes = pngBytes(after);
    // Below QFile's 16 KiB write buffer, the write itself appears to succeed and the error shows
    // only when the buffer is flushed, so a check of the write result alone would miss it.
    ASSERT_LT(afterBytes.size(), 16384);
    {
        const qorvtest::FileSizeLimit full(64);
        cache.storeImage(after, afterBytes, key(1), true);
        // Has to stay inside the braces: the limit ends with the scope, and a write still pending
        // then would succeed.
        cache.waitForDiskWork();
    }
    QFile file(cache.cachePathForKey(key(1)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == pngBytes(before)) << "the picture stored before is not whole";
    file.close();
    // Hidden files are listed too, so that a leftover temporary file would be counted whatever its
    // name.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    cache.storeImage(after, afterBytes, key(1), true);
    cache.waitForDiskWork();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == afterBytes);
}

// An app left open keeps its cache within the limits as it writes, not only at start and quit:
// after every few MiB written, pictures a week old go and the folder shrinks to its limit.
TEST_F(ImageCacheTest, WhileTheAppRunsTheCacheKeepsItsLimitsAsItWrites)
{
    // Starts at the real time, unlike the other clock tests, because the cache's own writes get
    // their modification times from the file system. A clock far from those would make new files
    // look aged or dated in the future.
    auto clock = std::make_shared<platform::FakeClock>(QDateTime::currentMSecsSinceEpoch());
    auto previous = platform::Clock::install(clock);
    const QString aged = cache.cachePathForKey(key(20));
    {
        QFile f(aged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(clock->nowMs() - 8 * 86400000LL),
                                  QFileDevice::FileModificationTime));
    }
    const qint64 limit = 512 * 1024;
    cache.setMaxDiskBytes(limit);
    const int pictures = 12;  // 6 MiB in all
    for (int i = 0; i < pictures; ++i)
        cache.storeImage(solid(qRgb(i, 0, 0)), QByteArray(limit, char('a' + i)), key(i), true);
    cache.waitForDiskWork();
    // No clean call was made, so the writes themselves must have set off the cleaning.
    EXPECT_FALSE(QFile::exists(aged));
    // Cleaning runs only after a certain amount has been written, so between two runs the folder
    // may exceed its limit by up to that amount.
    EXPECT_LE(cache.getSize(), limit + ZephImageCache::kCleanAfterBytes);
    EXPECT_TRUE(QFile::exists(cache.cachePathForKey(key(pictures - 1))));
    platform::Clock::install(previous);
}

// Uses no fixture, since ImageCacheTest sets an identifier directly and would hide the one from
// the settings.
TEST(ImageCacheFolder, TakesTheBundleIdentifierFromTheSettings)
{
    QTemporaryDir root;
    support::SettingsStore::instance().open(QString(), nullptr);
    support::SettingsStore::instance().write("lCFBundleIdentifier", QJsonValue("com.velmo.Wendrix"));
    ZephImageCache cache;
    cache.setCacheRoot(root.path());
    EXPECT_EQ(cache.diskCache(), root.filePath("com.velmo.Wendrix"));
    EXPECT_TRUE(QDir(cache.diskCache()).exists());
    // Written after the cache was built and used: diskCache follows the setting as it is now and
    // does not keep the first value.
    support::SettingsStore::instance().write("lCFBundleIdentifier", QJsonValue("."));
    EXPECT_TRUE(cache.diskCache().isEmpty());
    support::SettingsStore::instance().remove("lCFBundleIdentifier");
    ZephImageCache memoryOnly;
    EXPECT_TRUE(memoryOnly.diskCache().isEmpty());
    // Without a folder the store still works and simply stays in memory.
    memoryOnly.storeImage(solid(qRgb(1, 1, 1)), key(1));
    EXPECT_TRUE(memoryOnly.memoryHas(key(1)));
}

// --- manager and downloads -----------------------------------------------------------------

class ImageManagerTest : public ImageCacheTest {
protected:
    void SetUp() override
    {
        ImageCacheTest::SetUp();
        png = pngBytes(solid(qRgb(200, 10, 10), 16));
        // The default answer goes out at once. Tests that set the last field to true have it held
        // until release is called.
        server.setAnswer("/a.png", {200, png, "image/png", false});
    }
    QByteArray png;
    TinyHttpServer server;
    // Declared last, so it is destroyed before the server and, as a member of the derived class,
    // before the cache it is built on.
    LumagrabManager manager{cache};
};

TEST_F(ImageManagerTest, DownloadsOnceForEveryWaitingViewAndTellsTheLastFirst)
{
    // Held back so that the second view can join while the first download is still under way.
    server.setAnswer("/a.png", {200, png, "image/png", true});
    QList<View*> order;
    View first(&order), second(&order);
    manager.downloadWithURL(server.url("/a.png"), &first);
    manager.downloadWithURL(server.url("/a.png"), &second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/a.png") == 1; }, 30000));
    // Both views have had the cache's answer and wait on the one download.
    cache.waitForDiskWork();
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(manager.runningDownloads(), 1);
    EXPECT_EQ(manager.loadsInFlight(), 2);
    server.release("/a.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 30000));
    // The view that asked last is told first.
    EXPECT_EQ(order, (QList<View*>{&second, &first}));
    EXPECT_EQ(server.hits("/a.png"), 1);
    EXPECT_EQ(first.image.size(), QSize(16, 16));
    EXPECT_EQ(manager.runningDownloads(), 0);

    // Now cached: answered from memory before the call returns, with no request.
    View third;
    manager.downloadWithURL(server.url("/a.png"), &third);
    EXPECT_EQ(third.finished, 1);
    cache.waitForDiskWork();
    QFile file(cache.cachePathForKey(server.url("/a.png").toString()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the bytes as the server sent them, not a new encoding of the image.
    EXPECT_EQ(file.readAll(), png);
    EXPECT_FALSE(manager.imageWithURL(server.url("/a.png")).isNull());
}

TEST_F(ImageManagerTest, CancelledViewHearsNothingWhileOthersStillGetTheImage)
{
    server.setAnswer("/a.png", {200, png, "image/png", true});
    View staying, leaving;
    manager.downloadWithURL(server.url("/a.png"), &staying);
    manager.downloadWithURL(server.url("/a.png"), &leaving);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/a.png") == 1; }, 30000));
    manager.cancelForDelegate(&leaving);
    EXPECT_EQ(manager.runningDownloads(), 1);
    server.release("/a.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return staying.finished == 1; }, 30000));
    // Views are told in reverse order of asking, so this one would have heard before the staying
    // one did; zero here is final.
    EXPECT_EQ(leaving.answers(), 0);

    // The last waiter leaving cancels the download.
    server.setAnswer("/b.png", {200, png, "image/png", true});
    {
        View gone;
        manager.downloadWithURL(server.url("/b.png"), &gone);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/b.png") == 1; }, 30000));
        EXPECT_EQ(manager.runningDownloads(), 1);
    }  // a view going away stops waiting by itself
    EXPECT_EQ(manager.runningDownloads(), 0);
}

TEST_F(ImageManagerTest, CancelConnectionNotificationStopsEveryWait)
{
    server.setAnswer("/a.png", {200, png, "image/png", true});
    View view;
    manager.downloadWithURL(server.url("/a.png"), &view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/a.png") == 1; }, 30000));
    // Takes effect inside the call, as the count on the next line is already zero.
    platform::NotificationCenter::defaultCenter().post("cancelConnection");
    EXPECT_EQ(manager.runningDownloads(), 0);
    // The download's connection closed from the app's side: no answer can reach it any more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldOpen("/a.png") == 0; }, 30000));
    server.release("/a.png");
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(view.answers(), 0);
}

TEST_F(ImageManagerTest, OnlyAnImagelessSuccessMarksTheUrlFailed)
{
    server.setAnswer("/page", {200, "<html>error</html>", "text/html", false});
    server.setAnswer("/missing", {404, "gone", "text/plain", false});
    // The body is a valid PNG, so only the status can make this load fail.
    server.setAnswer("/broken", {500, png, "image/png", false});

    View page;
    manager.downloadWithURL(server.url("/page"), &page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.answers() == 1; }, 30000));
    EXPECT_EQ(page.failed, 1);
    // An empty text tells a reply that was no image from an HTTP error, which carries a message,
    // as checked for the two paths below.
    EXPECT_TRUE(page.error.isEmpty());
    EXPECT_TRUE(manager.isFailedURL(server.url("/page")));
    View again;
    manager.downloadWithURL(server.url("/page"), &again);
    // Nothing waits, and nothing was posted to tell it later.
    EXPECT_EQ(manager.loadsInFlight(), 0);
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(again.answers(), 0);  // refused silently
    EXPECT_EQ(server.hits("/page"), 1);

    for (const char* path : {"/missing", "/broken"}) {
        View v;
        manager.downloadWithURL(server.url(path), &v);
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.answers() == 1; }, 30000)) << path;
        EXPECT_EQ(v.failed, 1) << path;
        EXPECT_FALSE(v.error.isEmpty()) << path;
        EXPECT_FALSE(manager.isFailedURL(server.url(path))) << path;
        View retry;
        manager.downloadWithURL(server.url(path), &retry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return retry.answers() == 1; }, 30000)) << path;
        // The retry reached the server, so an HTTP error does not block later attempts as the
        // imageless page does.
        EXPECT_EQ(server.hits(path), 2) << path;
    }
}

TEST_F(ImageManagerTest, OnlyWebAddressesAreLoadedAndBodiesAreCapped)
{
    QTemporaryDir dir;
    const QString local = dir.filePath("secret.png");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A real PNG, so the failure can come only from the kind of address, not from the content.
    f.write(png);
    f.close();
    View view;
    manager.downloadWithURL(QUrl::fromLocalFile(local), &view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.answers() == 1; }, 30000));
    EXPECT_EQ(view.failed, 1);
    EXPECT_TRUE(view.image.isNull());

    // One byte over the cap is enough to be refused.
    server.setAnswer("/huge", {200, QByteArray(support::LumagrabDownloader::kMaxBytes + 1, 'x'),
                               "image/png", false});
    View huge;
    manager.downloadWithURL(server.url("/huge"), &huge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return huge.answers() == 1; }, 30000));
    EXPECT_EQ(huge.failed, 1);
    // The body is no image either, but that alone would fail with an empty text, as for /page. A
    // message shows that the cap stopped it.
    EXPECT_FALSE(huge.error.isEmpty());
}

TEST_F(ImageManagerTest, ImagesOnDiskAreFoundWithoutADownload)
{
    const QString url = server.url("/a.png").toString();
    cache.storeImage(solid(qRgb(1, 2, 3)), pngBytes(solid(qRgb(1, 2, 3))), url, true);
    cache.waitForDiskWork();
    cache.clearMemory();
    View view;
    manager.downloadWithURL(QUrl(url), &view);
    EXPECT_EQ(view.answers(), 0);  // the disk answers later
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.finished == 1; }, 30000));
    // The server would have answered this address, so zero requests means the image came from
    // disk.
    EXPECT_EQ(server.hits("/a.png"), 0);
}

// A view that looks at the cache when told, and asks once more from its callback.
struct Asker : LumagrabManagerDelegate {
    Asker(LumagrabManager& m, QUrl u) : manager(m), url(std::move(u)) {}
    LumagrabManager& manager;
    QUrl url;
    int told = 0;
    bool failedWhenTold = false, cachedWhenTold = false;
    void tell()
    {
        // Only the first call looks and asks again, which keeps the callbacks from going round for
        // ever. Both flags are read before the new request, since that request could change them.
        if (++told == 1) {
            failedWhenTold = manager.isFailedURL(url);
            cachedWhenTold = manager.cache().memoryHas(url.toString());
            manager.downloadWithURL(url, this);
        }
    }
    void webImageManagerDidFinishWithImage(LumagrabManager&, const QImage&) override { tell(); }
    void webImageManagerDidFailWithError(LumagrabManager&, const QString&) override { tell(); }
};

TEST_F(ImageManagerTest, ViewsAreToldBeforeTheImageIsCachedOrTheUrlMarkedFailed)
{
    server.setAnswer("/page", {200, "<html>error</html>", "text/html", false});
    Asker page(manager, server.url("/page"));
    manager.downloadWithURL(page.url, &page);
    // Asking again from the failure callback is served (a second try), not refused in silence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.told == 2; }, 30000));
    EXPECT_FALSE(page.failedWhenTold);
    EXPECT_EQ(server.hits("/page"), 2);
    // The mark is set after the views are told, so it is in place once the second failure has been
    // delivered.
    EXPECT_TRUE(manager.isFailedURL(page.url));

    Asker image(manager, server.url("/a.png"));
    manager.downloadWithURL(image.url, &image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return image.told == 2; }, 30000));
    EXPECT_FALSE(image.cachedWhenTold);
    EXPECT_TRUE(cache.memoryHas(image.url.toString()));
}
