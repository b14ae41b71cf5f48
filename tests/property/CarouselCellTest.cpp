// The building's picture carousel on the fake clock: counters, pages and addresses, the ticks,
// a new list replacing the old, the cell's one timer, and a tap opening the viewer.
#include "../ui/ServerFixture.h"
#include "harness/Ui.h"
#include "platform/core/Timer.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "property/detail/TtPicTableViewCell.h"
#include "ui/ImageDetailView.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QPointer>

using namespace qorvtest;
using property::TtPicTableViewCell;

namespace {

class CarouselCellTest : public uitest::ServerFixture {
protected:
    void SetUp() override
    {
        uitest::ServerFixture::SetUp();
        cell = new TtPicTableViewCell(QStringLiteral("TtPicTableViewCell"), app().window());
        cell->show();
    }
    qreal offset() const { return cell->scrollView()->contentOffset().x(); }
    int pageShown() const { return int(offset() / 320 + 0.5); }
    std::vector<int> pagesOverTicks(int n)
    {
        std::vector<int> pages;
        for (int i = 0; i < n; ++i) {
            advance(5);
            pages.push_back(pageShown());
            EXPECT_EQ(cell->pageControl()->currentPage(), pages.back());
        }
        return pages;
    }

    QPointer<TtPicTableViewCell> cell;
};

TEST_F(CarouselCellTest, CountersComeOffTheEndAndEachPictureLoadsFromTheImageHost)
{
    cell->initWithImageArray(QJsonArray{"/upload/house/1.jpg", "upload/house/1-1.jpg", 12, "3"});
    EXPECT_EQ(cell->rightLab()->text(), "12");
    EXPECT_EQ(cell->leftLab()->text(), "3");
    EXPECT_EQ(cell->imageArray(), QStringList({"/upload/house/1.jpg", "upload/house/1-1.jpg"}));
    EXPECT_EQ(cell->scrollView()->contentSize(), QSizeF(640, 200));
    EXPECT_EQ(cell->pageControl()->numberOfPages(), 2);
    EXPECT_TRUE(cell->isTimerRunning());
    // One "/" between host and path either way, then the list-size variant.
    EXPECT_EQ(TtPicTableViewCell::pictureUrl("/upload/house/1.jpg"), base() + "/upload/house/1_small.jpg");
    EXPECT_EQ(TtPicTableViewCell::pictureUrl("upload/house/1-1.jpg"), base() + "/upload/house/1-1_small.jpg");
    // A full address keeps its own host.
    EXPECT_EQ(TtPicTableViewCell::pictureUrl("http://img.example.com/a.jpg"), "http://img.example.com/a_small.jpg");
    const QImage placeholder = platform::Image::named("default_image1");
    ASSERT_TRUE(waitFor([&] {
        for (const auto& v : cell->imageViews())
            if (v->image() == placeholder || v->image().isNull()) return false;
        return true;
    }));
}

TEST_F(CarouselCellTest, CountersAloneShowThePlaceholderWithoutTimerAndASingleValueIsAPicture)
{
    cell->initWithImageArray(QJsonArray{12, 3});
    EXPECT_EQ(cell->rightLab()->text(), "12");
    EXPECT_EQ(cell->leftLab()->text(), "3");
    ASSERT_EQ(cell->imageViews().size(), 1u);
    EXPECT_EQ(cell->imageViews()[0]->imageName(), "default_image1");
    EXPECT_TRUE(cell->imageButtons().empty());
    EXPECT_TRUE(!cell->pageControl() || cell->pageControl()->isHidden());
    EXPECT_FALSE(cell->isTimerRunning());

    // Null counters read as 0, never "<null>".
    cell->initWithImageArray(QJsonArray{"/upload/house/2.jpg", QJsonValue::Null, QJsonValue::Null});
    EXPECT_EQ(cell->leftLab()->text(), "0");
    EXPECT_EQ(cell->rightLab()->text(), "0");

    cell->initWithImageArray(QJsonArray{"/upload/house/2.jpg"});
    EXPECT_EQ(cell->imageArray(), QStringList({"/upload/house/2.jpg"}));
    advance(5);
    advance(5);
    EXPECT_EQ(offset(), 0);
}

TEST_F(CarouselCellTest, PagesTurnBackAndForthEveryFiveSeconds)
{
    cell->initWithImageArray(QJsonArray{"/a.jpg", "/b.jpg", "/c.jpg", 1, 2});
    advance(4.9);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(pagesOverTicks(6), (std::vector<int>{1, 2, 1, 0, 1, 2}));
}

TEST_F(CarouselCellTest, ANewListReplacesPagesAndCountAndLeavesOneTimer)
{
    cell->initWithImageArray(QJsonArray{"/a.jpg", "/b.jpg", "/c.jpg", 1, 2});
    advance(5);
    const int timersBefore = platform::TimerScheduler::pendingCount();
    cell->initWithImageArray(QJsonArray{"/d.jpg", "/e.jpg", 3, 4});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(platform::TimerScheduler::pendingCount(), timersBefore);
    EXPECT_EQ(cell->imageViews().size(), 2u);
    EXPECT_EQ(cell->imageButtons().size(), 2u);
    EXPECT_EQ(cell->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(cell->scrollView()->contentSize(), QSizeF(640, 200));
    EXPECT_EQ(offset(), 0);
    // One move per tick, not two.
    EXPECT_EQ(pagesOverTicks(3), (std::vector<int>{1, 0, 1}));
}

TEST_F(CarouselCellTest, TheTimerEndsWithTheCell)
{
    cell->initWithImageArray(QJsonArray{"/a.jpg", "/b.jpg", 1, 2});
    const int before = platform::TimerScheduler::pendingCount();
    delete cell.data();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(platform::TimerScheduler::pendingCount(), before - 1);
    advance(10);  // nothing fires into a cell that is gone
}

TEST_F(CarouselCellTest, ATapOnAPictureOpensTheViewerAtThatPicture)
{
    cell->initWithImageArray(QJsonArray{"/a.jpg", "/b.jpg", 1, 2});
    ASSERT_EQ(cell->imageButtons().size(), 2u);
    EXPECT_EQ(cell->imageButtons()[1]->tag(), 11);
    cell->imageBtnAction(1);
    auto* viewer = app().window()->findChild<ui::ImageDetailView*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->index(), 1);
    EXPECT_EQ(viewer->imageArray(), QStringList({"/a.jpg", "/b.jpg"}));
    EXPECT_TRUE(cell->isTimerRunning());  // the carousel keeps turning underneath
}

// By the keys only the page shown is a stop: Right and Left turn the strip (never past an end),
// the keys go along with the page the timer turns to, and Return opens the picture shown.
TEST_F(CarouselCellTest, TheKeysReachThePageShownTurnItAndOpenIt)
{
    cell->initWithImageArray(QJsonArray{"/a.jpg", "/b.jpg", "/c.jpg", 1, 2});
    QWidget* window = app().window();
    window->activateWindow();
    processEvents();
    if (QWidget* f = window->focusWidget()) f->clearFocus();
    auto keysOnPage = [&]() -> int {
        for (size_t i = 0; i < cell->imageButtons().size(); ++i)
            if (cell->imageButtons()[i] && cell->imageButtons()[i]->hasFocus()) return int(i);
        return -1;
    };
    auto viewerAt = [&]() -> int {
        auto* viewer = window->findChild<ui::ImageDetailView*>();
        const int at = viewer ? viewer->index() : -1;
        delete viewer;
        return at;
    };
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(keysOnPage(), 0);
    // Tab goes round the one stop: the pages out of sight are none.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(keysOnPage(), 0);

    struct Step {
        Qt::Key key;
        int page;
    };
    for (const Step& s : std::vector<Step>{{Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2},
                                           {Qt::Key_Right, 2}, {Qt::Key_Left, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), s.key);
        advance(1);
        EXPECT_EQ(pageShown(), s.page);
        EXPECT_EQ(cell->pageControl()->currentPage(), s.page);
        EXPECT_EQ(keysOnPage(), s.page);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(viewerAt(), 1);
    // The timer turns the strip (turned back last, it goes on back) and the keys go along.
    advance(5);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(keysOnPage(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(viewerAt(), 0);
}

}  // namespace
