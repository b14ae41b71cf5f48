/*
 * Drives the URL image loaders against a local HTTP server and checks what a view shows before,
 * during and after a load. A test sets an answer per path, starts a load, then lets the event loop
 * run until a pixel, callback or counter shows the outcome. Each picture is one solid colour, so a
 * single pixel tells which image a view holds. Answers that the server holds back keep a download
 * open while its view gets another URL or is destroyed. The fixture's tests start from reset
 * process services, while the last test installs a cache and manager of its own.
 */
#include "TestImages.h"
#include "TinyHttpServer.h"
#include "harness/Services.h"
#include "harness/Ui.h"

#include "support/LumagrabManager.h"
#include "support/ZephImageCache.h"
#include "ui/ImageScale.h"
#include "ui/RemoteImage.h"
#include "ui/UrlImageButton.h"
#include "ui/UrlImageView.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTest>

using supporttest::pngBytes;
using supporttest::solid;
using supporttest::TinyHttpServer;
using ui::RemoteImage;

namespace {

class RemoteImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qorvtest::resetProcessServices();
        red = solid(qRgb(255, 0, 0), 12);
        blue = solid(qRgb(0, 0, 255), 12);
        // The fields are status, body, content type and a flag that, when true, holds the answer
        // back until release() is called for the path.
        server.setAnswer("/red.png", {200, pngBytes(red), "image/png", false});
        server.setAnswer("/blue.png", {200, pngBytes(blue), "image/png", false});
        placeholder.setImage(solid(qRgb(0, 255, 0), 4));
    }
    // Gives the top-left pixel, or 0 for a view without an image. The value 0 cannot be mistaken
    // for a colour, since qRgb() sets the alpha to 255.
    QRgb shown(const platform::ImageView& v) const
    {
        return v.image().isNull() ? 0 : v.image().pixel(0, 0);
    }

    // Declared before the views, so it is destroyed after them and is still there when they drop
    // their loads.
    TinyHttpServer server;
    QImage red, blue;
    platform::ImageView view;
    platform::ImageView placeholder;
};

}  // namespace

TEST_F(RemoteImageTest, KeepsThePlaceholderViewsImageUntilTheImageArrives)
{
    RemoteImage::setImageWithURL(&view, server.url("/red.png"), &placeholder);
    EXPECT_EQ(shown(view), qRgb(0, 255, 0));
    EXPECT_TRUE(RemoteImage::hasCurrentRequest(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(view) == qRgb(255, 0, 0); }, 30000));
    EXPECT_FALSE(RemoteImage::hasCurrentRequest(&view));

    // Cached now: shown within the call, with no request.
    platform::ImageView other;
    RemoteImage::setImageWithURL(&other, server.url("/red.png"), &placeholder);
    EXPECT_EQ(shown(other), qRgb(255, 0, 0));
    EXPECT_FALSE(RemoteImage::hasCurrentRequest(&other));
    EXPECT_EQ(server.hits("/red.png"), 1);

    // A placeholder view without an image empties the loading view.
    platform::ImageView empty;
    // Makes sure there is an image to lose, so the null check below passes only if the call
    // cleared it. The blue URL has not been loaded yet, so it cannot be shown within the call.
    view.setImage(red);
    RemoteImage::setImageWithURL(&view, server.url("/blue.png"), &empty);
    EXPECT_TRUE(view.image().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(view) == qRgb(0, 0, 255); }, 30000));
}

TEST_F(RemoteImageTest, ASecondUrlCancelsTheFirst)
{
    server.setAnswer("/red.png", {200, pngBytes(red), "image/png", true});
    RemoteImage::setImageWithURL(&view, server.url("/red.png"), &placeholder);
    // Waits until the server has the red request, so the second URL replaces a download that is
    // really under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/red.png") == 1; }, 30000));
    RemoteImage::setImageWithURL(&view, server.url("/blue.png"), &placeholder);
    server.release("/red.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(view) == qRgb(0, 0, 255); }, 30000));
    // Every download has ended and what it posted has run: a red answer that still reached the
    // view would have by now.
    support::LumagrabManager& manager = support::LumagrabManager::sharedManager();
    ASSERT_TRUE(qorvtest::waitFor([&] { return manager.runningDownloads() == 0 && manager.loadsInFlight() == 0; }));
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(shown(view), qRgb(0, 0, 255));
}

TEST_F(RemoteImageTest, BlocksAndFailures)
{
    server.setAnswer("/page", {200, "<html></html>", "text/html", false});
    server.setAnswer("/missing", {404, "", "text/plain", false});
    for (const char* path : {"/page", "/missing"}) {
        // Fresh for each path, so the message from the first failure cannot end the wait for the
        // second.
        QString error;
        RemoteImage::setImageWithURLRequest(
            &view, QNetworkRequest(server.url(path)), &placeholder,
            [](const QUrl&, int, const QImage&) { FAIL(); },
            [&](const QUrl&, int, const QString& e) { error = e; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, 30000)) << path;
        EXPECT_EQ(shown(view), qRgb(0, 255, 0)) << path;  // the placeholder's image stays
    }
    // Never a local file.
    QString error;
    // The placeholder and the success callback may both be null; the refusal still comes through
    // the failure callback.
    RemoteImage::setImageWithURLRequest(&view, QNetworkRequest(QUrl("file:///etc/hostname")),
                                        nullptr, nullptr,
                                        [&](const QUrl&, int, const QString& e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, 30000));

    QImage got;
    RemoteImage::setImageWithURLRequest(
        &view, QNetworkRequest(server.url("/blue.png")), nullptr,
        [&](const QUrl&, int status, const QImage& image) {
            got = image;
            // The callback gets 0 here although the server answers 200, so this argument is not
            // the HTTP status of the answer.
            EXPECT_EQ(status, 0);
        },
        nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isNull(); }, 30000));
    EXPECT_EQ(got.pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(RemoteImageTest, ViewGoingAwayMidLoadDropsItsRequest)
{
    server.setAnswer("/red.png", {200, pngBytes(red), "image/png", true});
    {
        platform::ImageView gone;
        RemoteImage::setImageWithURL(&gone, server.url("/red.png"), &placeholder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/red.png") == 1; }, 30000));
        // Proves the connection was open while the view lived; without this, the count of 0 below
        // could mean it had never been held.
        ASSERT_EQ(server.heldOpen("/red.png"), 1);
    }
    // The download went with its view instead of running on for nobody.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldOpen("/red.png") == 0; }, 30000));
    // Lifts the hold on the path, or the next view's request would wait as well.
    server.release("/red.png");
    // A later view asks again and shows the picture.
    platform::ImageView next;
    RemoteImage::setImageWithURL(&next, server.url("/red.png"), &placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(next) == qRgb(255, 0, 0); }, 30000));
    // A second hit shows that the dropped load left no picture in the cache.
    EXPECT_EQ(server.hits("/red.png"), 2);
}

TEST(UrlImageViews, LoadThroughTheManagerAndKeepTheirDefaults)
{
    TinyHttpServer server;
    server.setAnswer("/red.png", {200, pngBytes(solid(qRgb(255, 0, 0), 20)), "image/png", false});
    // The manager is built on this cache, so the cache must be declared first to outlive it.
    support::ZephImageCache cache;  // memory only
    support::LumagrabManager manager(cache);
    ui::UrlImageView::setManager(&manager);

    ui::UrlImageView view(QRectF(0, 0, 50, 50));
    EXPECT_EQ(view.iconIndex(), -1);
    view.setImage(solid(qRgb(1, 1, 1), 5));
    view.setImageFromUrl(false, server.url("/red.png").toString());
    EXPECT_TRUE(view.image().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.image().isNull(); }, 30000));
    // The 20x20 picture becomes exactly 10x6: the scaling does not keep the aspect ratio.
    view.scaleToSize(QSizeF(10, 6));
    EXPECT_EQ(view.image().size(), QSize(10, 6));
    EXPECT_TRUE(view.isScale());

    ui::UrlImageButton carousel(QRectF(0, 0, 310, 206));
    ui::UrlImageButton wide(QRectF(0, 0, 320, 120));
    // The default image depends on the button: the 310x206 one has it, the 320x120 one does not.
    EXPECT_FALSE(carousel.getDefaultImage().isNull());
    EXPECT_TRUE(wide.getDefaultImage().isNull());
    // While it loads, the carousel's page shows the small side arrow at the arrow's own shape in
    // its middle, not stretched across the page.
    carousel.setImageFromUrl(false, server.url("/missing").toString());
    {
        QImage page(carousel.size(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        carousel.render(&page);
        // Grows into the bounding box of every pixel clearly darker than the white page. If
        // nothing were drawn it would stay null and pass the size limits, but its centre near 0
        // would fail the checks against 155 and 103, the middle of 310x206.
        QRect arrow;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 235) arrow |= QRect(x, y, 1, 1);
        EXPECT_LE(arrow.width(), 10);
        EXPECT_LE(arrow.height(), 14);
        EXPECT_NEAR(arrow.center().x(), 155, 2);
        EXPECT_NEAR(arrow.center().y(), 103, 2);
    }
    carousel.setBackgroundImageFromUrl(false, server.url("/missing").toString());
    // Taken before the event loop runs again, so this is the image shown while loading, to compare
    // with the one after the failure.
    const QImage defaultImage = carousel.currentBackgroundImage();
    EXPECT_FALSE(defaultImage.isNull());
    // The failure has come: no download left and what it posted has run.
    ASSERT_TRUE(qorvtest::waitFor([&] { return manager.runningDownloads() == 0 && manager.loadsInFlight() == 0; }));
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(carousel.currentBackgroundImage(), defaultImage);  // kept after the failure

    wide.setImageFromUrl(false, server.url("/red.png").toString());
    // This button has no default image, so a non-null image means the download arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wide.currentImage().isNull(); }, 30000));
    EXPECT_EQ(wide.currentImage().pixel(0, 0), qRgb(255, 0, 0));
    // The pointer set above outlives this test but the manager is a local, so it is cleared before
    // the manager is destroyed.
    ui::UrlImageView::setManager(nullptr);

    // An 8x8 image shrinks to 3 across and grows to 9 down, so both directions are covered in one
    // call.
    EXPECT_EQ(ui::ImageScale::scaleToSize(solid(qRgb(1, 2, 3), 8), QSizeF(3, 9)).size(),
              QSize(3, 9));
}
