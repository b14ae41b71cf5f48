// The picture banner and the full-screen viewer against the devserver's pictures, on the fake
// clock: timer steps and wrapping, one picture or none, titles, taps, "timerOut", the timer's
// lifetime, and the viewer's addresses, counter and closing.
#include "ServerFixture.h"
#include "harness/Ui.h"
#include "platform/views/Image.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "ui/ImageDetailView.h"
#include "ui/WQScrollerView.h"
#include "ui/WQImageView.h"
#include "ui/UrlImageButton.h"

#include <QCoreApplication>
#include <QTest>

using namespace qorvtest;
using ui::ImageDetailView;
using ui::WQScrollerView;

namespace {

// Keeps the index and title of the taps in the order they came, so a test can check both how many
// arrived and what they carried.
struct TapRecorder : ui::ValueClickDelegate {
    std::vector<std::pair<int, QString>> taps;
    void buttonClick(int index, const QString& title) override { taps.emplace_back(index, title); }
};

// Presses, moves slowly (no fling) and lets go after a pause.
void slowDrag(QWidget* w, QPoint from, QPoint to)
{
    // The last argument of the QTest calls is a delay in milliseconds before the event. Eight
    // moves 200 ms apart and a 400 ms rest before the release leave no speed for a fling, so where
    // the strip stops depends on the distance alone.
    constexpr int steps = 8;
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from, 16);
    // Multiplying before dividing makes the last move land exactly on the target: with i = 8 the
    // whole distance is added.
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(w, from + (to - from) * i / steps, 200);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 400);
    processEvents();
}

// Puts the banners on a host view that fills the 320 × 568 window. Hiding or showing that host
// takes its banners off the screen and back, which the timer tests rely on.
class CarouselTest : public uitest::ServerFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the next line already uses the fixture's window.
        uitest::ServerFixture::SetUp();
        host = new platform::View(QRectF(0, 0, 320, 568), app().window());
        host->show();
    }

    QString picture(int n) const
    {
        // Large enough for any int: 18 fixed characters, at most 11 for the number and the closing
        // zero.
        char path[64];
        std::snprintf(path, sizeof path, "/upload/house/%d.jpg", n);
        return base() + QString::fromLatin1(path);
    }

    // The pictures are numbered from 1 and the banner is 160 high. The host owns it as its parent;
    // a test may still delete it earlier, since Qt then takes it off the parent's list.
    WQScrollerView* banner(int pictures, const QStringList& titles = {})
    {
        QStringList urls;
        for (int i = 1; i <= pictures; ++i) urls << picture(i);
        auto* view = new WQScrollerView(urls, titles, 160, host);
        view->show();
        return view;
    }

    QString counter(WQScrollerView* v) const { return v->numberLabel()->text(); }
    // A page is 320 wide, so the offset divided by 320 is the index of the picture shown.
    qreal offset(WQScrollerView* v) const { return v->imageSV()->contentOffset().x(); }

    platform::View* host = nullptr;
};

TEST_F(CarouselTest, BannerMovesOnEveryFiveSecondsAndWrapsToTheFirstPicture)
{
    WQScrollerView* view = banner(3, {QStringLiteral("样板间"), QStringLiteral("外景"), QStringLiteral("小区")});
    EXPECT_EQ(view->geometry(), QRect(0, 0, 320, 160));
    // Three pages of 320 side by side make 960.
    EXPECT_EQ(view->imageSV()->contentSize(), QSizeF(960, 160));
    EXPECT_TRUE(view->imagePageControl()->isHidden());
    // The counter ends 5 short of the right edge (215 + 100 = 315) and on the banner's bottom edge
    // (130 + 30 = 160).
    EXPECT_EQ(view->numberLabel()->geometry(), QRect(215, 130, 100, 30));
    ASSERT_EQ(view->pages().size(), 3u);
    EXPECT_EQ(view->pages()[2]->geometry(), QRect(640, 0, 320, 160));
    // The pictures come from the server.
    EXPECT_TRUE(waitFor([&] {
        for (const auto& page : view->pages())
            if (page->imageButton()->currentImage().isNull()) return false;
        return true;
    }));

    EXPECT_EQ(counter(view), "1/3");
    // Stops just short of the first step. The advances of 5 seconds that follow end at 9.9, 14.9,
    // 19.9 and 24.9, so each crosses exactly one step, at 5, 10, 15 and 20.
    clock().advanceSeconds(4.9);
    EXPECT_EQ(counter(view), "1/3");
    // The third step goes from the last picture back to offset 0, and the fourth shows that the
    // banner carries on normally after wrapping.
    const std::vector<std::pair<QString, qreal>> steps = {{"2/3", 320}, {"3/3", 640}, {"1/3", 0}, {"2/3", 320}};
    for (const auto& [text, x] : steps) {
        clock().advanceSeconds(5);
        EXPECT_EQ(counter(view), text);
        EXPECT_EQ(offset(view), x);
        EXPECT_EQ(view->imagePageControl()->currentPage(), int(x / 320));
    }
}

TEST_F(CarouselTest, OnePictureOrNoneRunsNoTimerAndNoCounter)
{
    // The counter's first number stays at 1 even when there is no picture to count.
    const std::vector<std::pair<int, QString>> cases = {{1, "1/1"}, {0, "1/0"}};
    for (const auto& [pictures, text] : cases) {
        SCOPED_TRACE(pictures);
        // Compared with the count before the banner was made, because other timers may already be
        // waiting.
        const int pending = platform::TimerScheduler::pendingCount();
        WQScrollerView* view = banner(pictures);
        EXPECT_FALSE(view->isTimerRunning());
        EXPECT_EQ(platform::TimerScheduler::pendingCount(), pending);
        clock().advanceSeconds(20);
        // Asks for a step directly as well: with one picture or none it must leave the page and
        // the offset at 0.
        view->changeView();
        EXPECT_EQ(counter(view), text);
        EXPECT_EQ(view->page(), 0);
        EXPECT_EQ(offset(view), 0);
        delete view;
    }
}

TEST_F(CarouselTest, APageTakesItsPictureAsTheServerSentIt)
{
    WQScrollerView* view = banner(2);
    ASSERT_EQ(view->pages().size(), 2u);
    ui::UrlImageButton* button = view->pages()[0]->imageButton();
    ASSERT_TRUE(waitFor([&] { return !button->currentImage().isNull(); }));
    const QImage shown = button->currentImage();
    // Not cut to the page's shape: the whole picture, at its own size.
    EXPECT_NE(shown.size(), button->size());
    EXPECT_EQ(shown.width(), 640);  // the devserver draws its pictures 640 wide
}

TEST_F(CarouselTest, PagesWithoutATitleCarryThePreviousOne)
{
    WQScrollerView* view = banner(4, {QStringLiteral("开盘"), QStringLiteral("样板间")});
    ASSERT_EQ(view->pages().size(), 4u);
    // Two titles for four pictures: pages three and four repeat the second title.
    const QStringList want = {QStringLiteral("开盘"), QStringLiteral("样板间"), QStringLiteral("样板间"),
                              QStringLiteral("样板间")};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view->pages()[size_t(i)]->tempTitleStr(), want[i]);
    // The label holds the title of the last page, although the banner still stands at its first.
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("样板间"));

    WQScrollerView* untitled = banner(2);
    EXPECT_EQ(untitled->pages()[1]->tempTitleStr(), QString());
    EXPECT_EQ(untitled->titleLabel()->text(), QString());
}

TEST_F(CarouselTest, AHandSwipeLeavesTheCounterAndTheNextStepGoesOnFromTheTimersPage)
{
    WQScrollerView* view = banner(3);
    // Stands for the swipe by moving the strip straight to the third picture (640 / 320 = 2). The
    // counter stays at 1/3, since it follows the timer's page and not the offset.
    view->imageSV()->setContentOffset(QPointF(640, 0));
    EXPECT_EQ(counter(view), "1/3");
    // The step goes from the timer's first page to its second, so the strip moves back from 640 to
    // 320 rather than on from where the hand left it.
    clock().advanceSeconds(5);
    EXPECT_EQ(counter(view), "2/3");
    EXPECT_EQ(offset(view), 320);
}

TEST_F(CarouselTest, ATapOnAPageReportsItsIndexAndTitle)
{
    auto recorder = std::make_shared<TapRecorder>();
    WQScrollerView* view = banner(3, {QStringLiteral("样板间"), QStringLiteral("外景")});
    view->setVDelegate(recorder);
    tap(view->pages()[0]->imageButton());
    // Brings the second page into view, so that the next tap has something on screen to hit.
    clock().advanceSeconds(5);
    tap(view->pages()[1]->imageButton());
    ASSERT_EQ(recorder->taps.size(), 2u);
    EXPECT_EQ(recorder->taps[0], std::make_pair(0, QStringLiteral("样板间")));
    EXPECT_EQ(recorder->taps[1], std::make_pair(1, QStringLiteral("外景")));

    // A delegate that has gone gets nothing, and nothing breaks.
    recorder.reset();
    tap(view->pages()[1]->imageButton());
}

TEST_F(CarouselTest, TimerOutStopsTheBannerForGood)
{
    WQScrollerView* view = banner(3);
    clock().advanceSeconds(5);
    EXPECT_EQ(counter(view), "2/3");
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("timerOut"));
    EXPECT_FALSE(view->isTimerRunning());
    view->hide();
    // Hiding and showing normally pauses and resumes the timer, so this is the one way it might
    // come back to life.
    view->show();  // coming back on screen does not restart it
    // Long enough for six steps, had the timer still been running.
    clock().advanceSeconds(30);
    EXPECT_EQ(counter(view), "2/3");
    EXPECT_EQ(offset(view), 320);
}

TEST_F(CarouselTest, TheTimerBelongsToItsBanner)
{
    const int pending = platform::TimerScheduler::pendingCount();
    WQScrollerView* view = banner(3);
    WQScrollerView* other = banner(2);
    // Two banners add two timers, so they do not share one.
    EXPECT_EQ(platform::TimerScheduler::pendingCount(), pending + 2);

    // Off screen (its screen covered or left): paused; back on screen: running again.
    host->hide();
    EXPECT_FALSE(view->isTimerRunning());
    // Two intervals pass while hidden. They are not made up for later: after the return, five
    // seconds bring a single step, to 2/3.
    clock().advanceSeconds(10);
    EXPECT_EQ(counter(view), "1/3");
    host->show();
    EXPECT_TRUE(view->isTimerRunning());
    clock().advanceSeconds(5);
    EXPECT_EQ(counter(view), "2/3");

    // Taken out of the window: stopped.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isTimerRunning());
    delete view;
    // One of the two timers is left, the other banner's.
    EXPECT_EQ(platform::TimerScheduler::pendingCount(), pending + 1);

    // Destroyed: its timer goes with it, and the other banner runs on.
    EXPECT_EQ(counter(other), "2/2");
    clock().advanceSeconds(5);
    EXPECT_EQ(counter(other), "1/2");
    delete other;
    EXPECT_EQ(platform::TimerScheduler::pendingCount(), pending);
    // Lets two more intervals pass with both banners gone, so a timer left behind would fire into
    // a deleted one here.
    clock().advanceSeconds(10);
}

TEST_F(CarouselTest, ViewerPutsTheImageHostAndOneSlashBeforeAPath)
{
    // None, one or two leading slashes all end up as one after the host. An address that names its
    // own scheme keeps its host, whatever the scheme's letter case. In all of them "_medium" goes
    // in before the extension, so "a.png" becomes "a_medium.png".
    const std::vector<std::pair<QString, QString>> cases = {
        {"/upload/house/1.jpg", base() + "/upload/house/1_medium.jpg"},
        {"upload/a.png", base() + "/upload/a_medium.png"},
        {"//upload/b.png", base() + "/upload/b_medium.png"},
        {"http://img.example.com/upload/b.jpg", "http://img.example.com/upload/b_medium.jpg"},
        {"HTTPS://img.example.com/c.jpg", "HTTPS://img.example.com/c_medium.jpg"},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(ImageDetailView::imageUrlForPath(path), want) << path.toStdString();

    // A path without its leading slash shows its picture, as one with it does.
    auto* viewer = new ImageDetailView(QRectF(0, 0, 320, 568), {"upload/house/1.jpg", "/upload/house/2.jpg"}, 0,
                                       app().window());
    viewer->show();
    ASSERT_EQ(viewer->imageViews().size(), 2u);
    // The picture views hold this image at first, so "not empty" would not prove that the server's
    // picture arrived; it must also differ from this one.
    const QImage placeholder = platform::Image::named(QStringLiteral("default_image1"));
    for (const auto& image : viewer->imageViews())
        EXPECT_TRUE(waitFor([&] { return image && !image->image().isNull() && image->image() != placeholder; }));
    delete viewer;
}

// Builds on the banner fixture for its server, window and host. The banner tests themselves are
// not run again for it.
class ViewerTest : public CarouselTest {
protected:
    // The paths are numbered from 1 but the index counts from 0, so open(5, 2) shows 3.jpg. The
    // viewer is a child of the window, not of the host, and is raised to lie above it.
    ImageDetailView* open(int count, int index)
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i) paths << QStringLiteral("/upload/house/%1.jpg").arg(i);
        auto* viewer = new ImageDetailView(QRectF(0, 0, 320, 568), paths, index, app().window());
        viewer->show();
        viewer->raise();
        return viewer;
    }
    // Hides the banner fixture's function of the same name, so inside these tests counter() takes
    // a viewer.
    QString counter(ImageDetailView* v) const { return v->label()->text(); }
    // A negative dx pulls the strip left, towards the next picture. The drag starts in the middle
    // of the strip, leaving 160 pixels of room either way.
    void swipe(ImageDetailView* v, int dx)
    {
        platform::ScrollView* strip = v->scrollView();
        const QPoint mid(160, strip->height() / 2);
        slowDrag(strip, mid, mid + QPoint(dx, 0));
    }
};

TEST_F(ViewerTest, OpensAtTheGivenPictureWithItsCounter)
{
    ImageDetailView* viewer = open(5, 2);
    // Index 2 times the page width of 320.
    EXPECT_EQ(viewer->scrollView()->contentOffset().x(), 640);
    EXPECT_EQ(viewer->scrollView()->contentSize().width(), 1600);
    // The strip is 568 / 2.4, about 237 high, and starts half of that above the screen's middle at
    // 284, so it lies centred.
    EXPECT_EQ(viewer->scrollView()->geometry(), QRectF(0, 284 - 568 / 4.8, 320, 568 / 2.4).toRect());
    EXPECT_EQ(counter(viewer), "3/5");
    EXPECT_EQ(viewer->label()->geometry(), QRect(110, 503, 100, 30));
    ASSERT_EQ(viewer->imageViews().size(), 5u);
    // The placeholder shows until the server's picture replaces it.
    const QImage placeholder = platform::Image::named(QStringLiteral("default_image1"));
    EXPECT_TRUE(waitFor([&] {
        for (const auto& image : viewer->imageViews())
            if (image->image().isNull() || image->image() == placeholder) return false;
        return true;
    }));

    // Indexes outside the list open at the nearest picture; no pictures show 1/0.
    EXPECT_EQ(counter(open(5, 9)), "5/5");
    EXPECT_EQ(counter(open(5, -3)), "1/5");
    EXPECT_EQ(counter(open(0, 0)), "1/0");
}

TEST_F(ViewerTest, TheCounterFollowsThePageActuallyShown)
{
    ImageDetailView* viewer = open(5, 2);
    // A drag of 200 is more than half of the 320 wide page and moves on by one picture; the drags
    // of 60 further down are less than half and snap back.
    swipe(viewer, -200);
    EXPECT_EQ(viewer->scrollView()->contentOffset().x(), 960);
    EXPECT_EQ(counter(viewer), "4/5");
    swipe(viewer, -200);
    EXPECT_EQ(counter(viewer), "5/5");
    swipe(viewer, -200);  // nothing beyond the last picture
    // The furthest offset is the content's width less one page: 1600 - 320 = 1280.
    EXPECT_EQ(viewer->scrollView()->contentOffset().x(), 1280);
    EXPECT_EQ(counter(viewer), "5/5");
    // A short drag that snaps back leaves the counter where the picture is.
    swipe(viewer, 60);
    EXPECT_EQ(viewer->scrollView()->contentOffset().x(), 1280);
    EXPECT_EQ(counter(viewer), "5/5");
    swipe(viewer, 200);
    EXPECT_EQ(counter(viewer), "4/5");

    // The same checks at the other end: a pull to the right on the first picture has nowhere to
    // go.
    ImageDetailView* first = open(5, 0);
    swipe(first, 200);
    EXPECT_EQ(counter(first), "1/5");
    swipe(first, -60);
    EXPECT_EQ(first->scrollView()->contentOffset().x(), 0);
    EXPECT_EQ(counter(first), "1/5");
}

TEST_F(ViewerTest, AnyTapClosesTheViewer)
{
    // A QPointer turns null when its object is destroyed, so the test can ask whether the viewer
    // is gone without touching freed memory.
    QPointer<ImageDetailView> onBlack = open(3, 0);
    // At y = 40 the click lands on the black area, well above the strip, which begins at about
    // 166.
    QTest::mouseClick(onBlack, Qt::LeftButton, Qt::NoModifier, QPoint(160, 40));
    // A widget deleted with deleteLater() goes when its deferred delete event is handled. Sending
    // those events here makes that happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(onBlack.isNull());

    QPointer<ImageDetailView> onPicture = open(3, 1);
    // This point is in the strip's own coordinates and lies on the picture, so the tap meets the
    // scroll view first and must still close the viewer.
    QTest::mouseClick(onPicture->scrollView(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(onPicture.isNull());
}

// Escape closes the viewer as a tap does, and nothing under it: the screen below stays, also when
// Escape comes again. A blocking spinner over the viewer holds the key as it holds taps. The back
// keys close it as Escape does, one press the viewer alone; the next goes back a screen.
TEST_F(ViewerTest, EscapeAndTheBackKeysCloseTheViewerAndNothingUnderIt)
{
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    app().setRootViewController(nav);
    // Kept in a variable so the checks can tell that this very screen is still on top.
    auto detail = std::make_shared<platform::ViewController>();
    nav->pushViewController(detail, false);
    QPointer<ImageDetailView> viewer = open(3, 1);
    platform::ProgressHUD::show(QStringLiteral("请稍候..."));
    key(Qt::Key_Escape);
    // The pointer is tested first, so a viewer closed too early fails the check instead of
    // crashing it.
    EXPECT_TRUE(viewer && viewer->isVisible());
    platform::ProgressHUD::dismiss();
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    // With no viewer left, this press goes to the screens. The stack must keep its two entries,
    // the root and the detail screen.
    key(Qt::Key_Escape);
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // The fixture's host view for carousels lies over the screens and their back button.
    host->hide();
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "back button" : "Alt+Left");
        // Both ways of going back also send the deferred deletes, so a closed viewer is really
        // gone when the pointer is checked.
        const auto back = [mouse] {
            if (mouse) clickAt(window(), QPoint(160, 300), Qt::BackButton);
            else key(Qt::Key_Left, Qt::AltModifier);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // A third screen gives the second press something to leave. The first press takes the
        // viewer and keeps three screens, the second leaves two, which is also the state the next
        // round starts from.
        nav->pushViewController(std::make_shared<platform::ViewController>(), false);
        viewer = open(3, 1);
        back();
        EXPECT_TRUE(viewer.isNull());
        EXPECT_EQ(nav->viewControllers().size(), 3u);
        back();
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(nav->topViewController(), detail);
    }
}

}  // namespace
