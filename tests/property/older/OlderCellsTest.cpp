// The older detail screen's cells: banner replacement, the house-type strip and the pager.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "property/older/HtableViewCell.h"
#include "property/older/PropertyDetails1Cell.h"
#include "property/older/PropertyDetails6Cell.h"

#include <gtest/gtest.h>

using property::OlderHouseType;

namespace {

// Fills the older cells by hand and checks the widgets they build and the calls they make to their
// delegate. Each test fills its cell a second time, because a refill has to replace the earlier
// content and not add to it. Recorder keeps the ids and tags that the strip and the pager report.
class OlderCells : public qorvtest::AppFixture {};

// The second value is the title the pager shows and the last is the id a tap reports.
std::vector<OlderHouseType> threeTypes()
{
    return {{"A", "1室1厅", "45", "", "100"}, {"B", "2室1厅", "67", "", "101"}, {"C", "3室2厅", "89", "", "102"}};
}

struct Recorder : property::ApartmentPicCellDelegate, property::dele {
    QStringList tids;
    QList<int> tags;
    void apartmentSelectHouseApartAid(const QString& tid) override { tids.append(tid); }
    void request(int tag) override { tags.append(tag); }
};

}  // namespace

TEST_F(OlderCells, StripPagesAndTheirTaps)
{
    property::PropertyDetails6Cell cell;
    auto recorder = std::make_shared<Recorder>();
    cell.setDelegate(recorder);
    cell.setHousetypeData(threeTypes());
    cell.setPhotos();
    ASSERT_TRUE(cell.strip());
    // Pages start 208 apart and the strip ends 8 short of a fourth start: 3 × 208 − 8 = 616.
    EXPECT_EQ(cell.strip()->width(), 616);
    EXPECT_EQ(cell.mScroll()->contentSize().width(), 616);
    QList<int> xs;
    // Direct children only, so widgets inside a page are not counted as pages; sorted because
    // child order need not follow position.
    for (QWidget* page : cell.strip()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) xs.append(page->x());
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (QList<int>{0, 208, 416}));

    // A second fill replaces the strip; only its pages answer.
    QPointer<QWidget> first = cell.strip();
    cell.setHousetypeData({threeTypes()[2]});
    cell.setPhotos();
    // The old strip is already destroyed when setPhotos() returns, not at some later turn of the
    // event loop.
    EXPECT_TRUE(first.isNull());
    // Tags count from 500, so 500 is the one page left and reports "102"; 501 is past the end and
    // reports nothing.
    cell.selectHouseType(500);
    cell.selectHouseType(501);
    EXPECT_EQ(recorder->tids, QStringList{"102"});
    const auto buttons = cell.strip()->findChildren<platform::Button*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->tag(), 500);
    buttons[0]->sendActions();
    EXPECT_EQ(recorder->tids, (QStringList{"102", "102"}));
}

TEST_F(OlderCells, PagerTitlesThePageItRestsOn)
{
    property::HtableViewCell cell;
    auto recorder = std::make_shared<Recorder>();
    cell.setDe(recorder);
    cell.initViewWithArray(threeTypes());
    const qreal w = app().screenWidth();
    EXPECT_EQ(cell.scrollView()->contentSize().width(), 3 * w);
    EXPECT_EQ(cell.titLab()->text(), "1室1厅");
    struct Case {
        qreal x;
        int page;
    } cases[] = {{0, 0}, {1.6 * w, 1}, {2 * w, 2}, {10 * w, 2}, {-w, 0}};
    for (const Case& c : cases) EXPECT_EQ(cell.pageForOffset(c.x), c.page) << c.x;
    cell.scrollView()->setContentOffset(QPointF(1.6 * w, 0));
    // The false says that no glide follows the drag, so the title has to be set here.
    cell.scrollViewDidEndDragging(*cell.scrollView(), false);
    EXPECT_EQ(cell.titLab()->text(), "2室1厅");
    cell.button(11);
    EXPECT_EQ(recorder->tags, QList<int>{11});

    // With no types the title is cleared and each offset asked for must still give page 0, not −1.
    cell.initViewWithArray({});
    EXPECT_EQ(cell.titLab()->text(), "");
    EXPECT_EQ(cell.pageForOffset(500), 0);
}

TEST_F(OlderCells, NewBannerReplacesTheOldOneAndItsTimer)
{
    property::PropertyDetails1Cell cell;
    cell.setCellTitleArray({"a", "b"}, {"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg"});
    QPointer<ui::WQScrollerView> first = cell.showScrollerView();
    ASSERT_TRUE(first);
    cell.setCellTitleArray({"c"}, {"http://127.0.0.1:1/c.jpg"});
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(cell.showScrollerView());
    EXPECT_EQ(cell.showScrollerView()->imageNameArr(), QStringList{"http://127.0.0.1:1/c.jpg"});
    // Counts the banners really left in the view, which the accessor alone would not show.
    EXPECT_EQ(cell.advertisementView()->findChildren<ui::WQScrollerView*>().size(), 1);
}
