// The drop-down filter bar: its sections and geometry, opening, moving and closing the option list,
// choosing an option, and taps that arrive while the list is still closing.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "ui/DropDownListView.h"

#include <QMenu>
#include <QTest>
#include <functional>
#include <numbers>

using namespace qorvtest;
using ui::DropDownListView;

namespace {

struct Columns : ui::DropDownChooseDataSource, ui::DropDownChooseDelegate {
    std::vector<QStringList> options = {
        {QStringLiteral("不限"), QStringLiteral("一居"), QStringLiteral("两居"), QStringLiteral("三居")},
        {QStringLiteral("全部区域"), QStringLiteral("南山"), QStringLiteral("福田")},
        {QStringLiteral("价格"), QStringLiteral("低价")},
    };
    std::vector<int> defaults = {0, 0, 1};
    int sections = -1;  // -1: as many as options
    std::vector<std::pair<int, int>> chosen;

    int numberOfSections() override { return sections < 0 ? int(options.size()) : sections; }
    int numberOfRowsInSection(int section) override { return int(options.at(size_t(section)).size()); }
    QString titleInSection(int section, int index) override { return options.at(size_t(section)).at(index); }
    int defaultShowSection(int section) override { return defaults.at(size_t(section)); }
    void chooseAtSection(int section, int index) override { chosen.emplace_back(section, index); }
};

class DropDownListViewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        host = new platform::View(QRectF(0, 0, 320, 568), app().window());
        host->setBackgroundColor(Qt::white);
        host->show();
    }

    DropDownListView* makeBar(ui::DropDownChooseDelegate* delegate)
    {
        DropDownListView* bar = DropDownListView::initWithFrame(QRectF(0, 64, 100, 40), &columns, delegate, host);
        if (bar) {
            bar->setMSuperView(host);
            bar->show();
        }
        return bar;
    }

    platform::TableViewCell* optionCell(DropDownListView* bar, int row)
    {
        return bar->mTableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(row, 0));
    }

    // The text of the option a person sees at a row's place in the open list.
    QString optionShownAt(DropDownListView* bar, int row)
    {
        QWidget* top = bar->window();
        const QPoint at = bar->mTableView()->mapTo(top, QPoint(40, int(kRowHeight) * row + 20));
        for (QWidget* hit = top->childAt(at); hit; hit = hit->parentWidget())
            if (auto* cell = qobject_cast<platform::TableViewCell*>(hit)) return cell->textLabel()->text();
        return QString();
    }

    static constexpr qreal kRowHeight = DropDownListView::kRowHeight;
    Columns columns;
    platform::View* host = nullptr;
};

TEST_F(DropDownListViewTest, SpansTheScreenWithOneTitledSectionPerColumn)
{
    columns.options[2][1] = QString();  // a column whose default option has no text
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->geometry(), QRect(0, 64, 320, 40));
    EXPECT_EQ(bar->currentExtendSection(), -1);
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->mTableView());

    const QStringList titles = {QStringLiteral("不限"), QStringLiteral("全部区域"), QStringLiteral("--")};
    const int xs[] = {0, 107, 213};  // 320/3 = 106.67 a section
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        platform::Button* title = bar->titleButton(i);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->tag(), 1000 + i);
        EXPECT_EQ(title->title(), titles[i]);
        EXPECT_NEAR(title->x(), xs[i], 1);
        EXPECT_NEAR(title->width(), 106.67, 1);
        EXPECT_EQ(title->y(), 1);
        EXPECT_EQ(title->height(), 38);
        ASSERT_TRUE(bar->arrowView(i));
        EXPECT_EQ(bar->arrowView(i)->geometry(), QRectF(106.67 * i + 106.67 - 16, 14, 12, 12).toRect());
    }

    // Sections are parted by light grey lines.
    const auto separators = bar->findChildren<platform::View*>("sectionSeparator");
    ASSERT_EQ(separators.size(), 2);
    for (platform::View* line : separators) EXPECT_EQ(line->backgroundColor(), QColor(170, 170, 170));

    // The list takes the whole-number share of the width under its section.
    tap(bar->titleButton(2));
    ASSERT_TRUE(bar->mTableView());
    EXPECT_EQ(bar->mTableView()->geometry(), QRect(212, 104, 106, 240));
    EXPECT_EQ(bar->mTableBaseView()->geometry(), QRect(0, 104, 320, 568 - 104));
}

TEST_F(DropDownListViewTest, NoSectionsGivesNoBar)
{
    columns.sections = 0;
    EXPECT_EQ(makeBar(&columns), nullptr);
    EXPECT_EQ(DropDownListView::initWithFrame(QRectF(0, 64, 320, 40), nullptr, &columns, host), nullptr);
}

TEST_F(DropDownListViewTest, SectionTapsOpenMoveAndCloseTheListAndTurnTheArrows)
{
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    constexpr double pi = std::numbers::pi;

    tap(bar->titleButton(0));
    EXPECT_EQ(bar->currentExtendSection(), 0);
    EXPECT_TRUE(bar->isShow());
    EXPECT_TRUE(bar->listInHost());
    EXPECT_TRUE(bar->mTableBaseView()->isVisible());
    EXPECT_EQ(bar->mTableView()->geometry(), QRect(0, 104, 106, 240));
    EXPECT_EQ(bar->mTableView()->numberOfRowsInSection(0), 4);
    ASSERT_TRUE(optionCell(bar, 3));
    EXPECT_EQ(optionCell(bar, 3)->textLabel()->text(), QStringLiteral("三居"));
    EXPECT_DOUBLE_EQ(bar->arrowAngle(0), -pi);
    // The list lies above the dimmed backdrop.
    EXPECT_GT(host->children().indexOf(bar->mTableView()), host->children().indexOf(bar->mTableBaseView()));

    // Another section: the list moves under it without closing, each arrow turns.
    tap(bar->titleButton(1));
    EXPECT_EQ(bar->currentExtendSection(), 1);
    EXPECT_TRUE(bar->listInHost());
    EXPECT_EQ(bar->mTableView()->geometry(), QRect(106, 104, 106, 240));
    EXPECT_EQ(bar->mTableView()->numberOfRowsInSection(0), 3);
    EXPECT_DOUBLE_EQ(bar->arrowAngle(0), -2 * pi);
    EXPECT_DOUBLE_EQ(bar->arrowAngle(1), -pi);

    // The open section again closes the list without a choice.
    tap(bar->titleButton(1));
    EXPECT_EQ(bar->currentExtendSection(), -1);
    EXPECT_FALSE(bar->listInHost());
    EXPECT_FALSE(bar->mTableBaseView()->isVisible());
    EXPECT_DOUBLE_EQ(bar->arrowAngle(1), -2 * pi);
    EXPECT_EQ(bar->titleButton(1)->title(), QStringLiteral("全部区域"));
    EXPECT_TRUE(columns.chosen.empty());

    // The dimmed backdrop closes it too; the list and backdrop are made once.
    tap(bar->titleButton(2));
    auto* list = bar->mTableView();
    auto* backdrop = bar->mTableBaseView();
    EXPECT_TRUE(bar->isShow());
    QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->listInHost());
    EXPECT_DOUBLE_EQ(bar->arrowAngle(2), -2 * pi);
    EXPECT_TRUE(columns.chosen.empty());
    tap(bar->titleButton(0));
    EXPECT_EQ(bar->mTableView(), list);
    EXPECT_EQ(bar->mTableBaseView(), backdrop);
}

TEST_F(DropDownListViewTest, ChoosingAnOptionRetitlesReportsAndCloses)
{
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    tap(bar->titleButton(1));
    ASSERT_TRUE(optionCell(bar, 2));
    EXPECT_EQ(optionCell(bar, 2)->textLabel()->font(), platform::Label::systemFont(14));
    tap(optionCell(bar, 2));
    EXPECT_EQ(bar->titleButton(1)->title(), QStringLiteral("福田"));
    ASSERT_EQ(columns.chosen.size(), 1u);
    EXPECT_EQ(columns.chosen[0], std::make_pair(1, 2));
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->listInHost());
    EXPECT_DOUBLE_EQ(bar->arrowAngle(1), -2 * std::numbers::pi);
}

TEST_F(DropDownListViewTest, WithoutADelegateAnOptionTapChangesNothing)
{
    DropDownListView* bar = makeBar(nullptr);
    ASSERT_TRUE(bar);
    tap(bar->titleButton(2));
    ASSERT_TRUE(optionCell(bar, 0));
    tap(optionCell(bar, 0));
    EXPECT_TRUE(bar->isShow());
    EXPECT_TRUE(bar->listInHost());
    EXPECT_EQ(bar->titleButton(2)->title(), QStringLiteral("低价"));
}

TEST_F(DropDownListViewTest, AFewOptionsStillGetTheFullHeightList)
{
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    tap(bar->titleButton(2));
    EXPECT_EQ(bar->mTableView()->height(), 240);
    EXPECT_EQ(bar->mTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(bar->mTableView()->rectForRow(platform::IndexPath::forRow(1, 0)).height(), 40);
}

// With real animation timing: the list leaves the host only when its closing animation ends, and
// not at all when a section was opened again meanwhile.
TEST_F(DropDownListViewTest, ATapWhileTheListIsClosingLeavesItOpenAndShown)
{
    platform::Animation::setInstant(false);
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);

    tap(bar->titleButton(0));
    tap(bar->titleButton(0));  // closing
    EXPECT_FALSE(bar->isShow());
    EXPECT_TRUE(bar->listInHost());
    clock().advance(100);
    tap(bar->titleButton(1));  // reopened during the closing animation
    clock().advance(500);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(bar->currentExtendSection(), 1);
    EXPECT_TRUE(bar->listInHost());
    EXPECT_TRUE(bar->mTableBaseView()->isVisible());
    EXPECT_EQ(bar->mTableView()->height(), 240);

    // Closing from the backdrop, then the same section again mid-animation.
    QTest::mouseClick(bar->mTableBaseView(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
    clock().advance(200);
    tap(bar->titleButton(1));
    clock().advance(500);
    EXPECT_TRUE(bar->isShow());
    EXPECT_TRUE(bar->listInHost());

    // Left alone, a closing list does leave the host.
    tap(bar->titleButton(1));
    clock().advance(200);
    EXPECT_TRUE(bar->listInHost());
    clock().advance(200);
    EXPECT_FALSE(bar->listInHost());
    EXPECT_FALSE(bar->mTableBaseView()->isVisible());
}

TEST_F(DropDownListViewTest, AColumnCountThatDropsToZeroOpensNothing)
{
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    tap(bar->titleButton(0));
    ASSERT_TRUE(bar->isShow());
    columns.sections = 0;
    tap(bar->titleButton(1));
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->listInHost());
    bar->showChooseListViewInSection(2, 0);
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->listInHost());
}

// One list serves every column. However the list was scrolled and left (a far option chosen, the
// dimmed area tapped, Escape, another column tapped while open, its own title tapped again), the
// column that opens shows its first option at the top, where a tap chooses it; also a short column
// whose list grows from nothing as it opens.
TEST_F(DropDownListViewTest, AListOpensAtItsFirstRowsWhereverTheListWasScrolledBefore)
{
    platform::Animation::setInstant(false);
    columns.options[0].clear();
    for (int i = 0; i < 20; ++i) columns.options[0] << QStringLiteral("区域%1").arg(i);
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    auto settled = [&](bool done) {
        clock().advance(400);
        processEvents();
        return done;
    };
    struct Case {
        const char* label;
        std::function<bool()> leave;
        int opens;  // the column tapped next; -1 when the list is already open under it
    };
    const std::vector<Case> cases = {
        {"a far option chosen", [&] { return tapAt(bar->mTableView(), QPoint(40, 220)); }, 1},
        {"the dimmed area tapped", [&] { return tapAt(bar->mTableBaseView(), QPoint(200, 400)); }, 1},
        {"Escape", [] { key(Qt::Key_Escape); return true; }, 1},
        {"another column tapped while open", [&] { return tap(bar->titleButton(1)); }, -1},
        {"its own title tapped again", [&] { return tap(bar->titleButton(0)); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(settled(tap(bar->titleButton(0))));
        ASSERT_TRUE(settled(wheel(bar->mTableView(), 8)));
        ASSERT_GT(bar->mTableView()->contentOffset().y(), 120);
        ASSERT_TRUE(settled(c.leave()));
        if (c.opens >= 0) { ASSERT_TRUE(settled(tap(bar->titleButton(c.opens)))); }
        ASSERT_TRUE(bar->isShow());
        const int open = bar->currentExtendSection();
        columns.chosen.clear();
        // What a person sees down the list: the column's options from its first.
        for (int row = 0; row < std::min<int>(6, int(columns.options[size_t(open)].size())); ++row)
            EXPECT_EQ(optionShownAt(bar, row), columns.options[size_t(open)][row]) << "row " << row;
        ASSERT_TRUE(settled(tapAt(bar->mTableView(), QPoint(40, 20))));
        ASSERT_EQ(columns.chosen.size(), 1u);
        EXPECT_EQ(columns.chosen[0], std::make_pair(open, 0));
        EXPECT_FALSE(bar->isShow());
    }
}

// Escape closes the open list as a tap on the dimmed area does: nothing chosen, the arrow turned
// back. What lies over the list keeps Escape for itself: an alert answers it, a blocking spinner
// holds it, a field's context menu closes alone.
TEST_F(DropDownListViewTest, EscapeClosesTheOpenListAndOnlyWhenNothingLiesOverIt)
{
    DropDownListView* bar = makeBar(&columns);
    ASSERT_TRUE(bar);
    auto* field = new platform::TextField(QRectF(10, 10, 200, 40), host);
    field->show();
    constexpr double pi = std::numbers::pi;

    tap(bar->titleButton(1));
    ASSERT_TRUE(bar->isShow());
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->listInHost());
    EXPECT_DOUBLE_EQ(bar->arrowAngle(1), -2 * pi);
    EXPECT_EQ(bar->titleButton(1)->title(), QStringLiteral("全部区域"));
    EXPECT_TRUE(columns.chosen.empty());
    // With nothing open Escape turns no arrow.
    key(Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(bar->arrowAngle(1), -2 * pi);

    tap(bar->titleButton(0));
    auto alert = platform::AlertView::create(QStringLiteral("提示"), QString(), nullptr, QStringLiteral("取消"),
                                             {QStringLiteral("确定")});
    alert->show();
    key(Qt::Key_Escape);
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(bar->isShow());

    {
        TouchWithoutWaiting atOnce;
        platform::ProgressHUD::show(QStringLiteral("请稍候..."));
        key(Qt::Key_Escape);
        EXPECT_TRUE(bar->isShow());
        platform::ProgressHUD::dismiss();
    }

    ASSERT_TRUE(clickAt(field, QPoint(20, 20), Qt::RightButton));
    ASSERT_TRUE(openMenu());
    key(Qt::Key_Escape);
    EXPECT_FALSE(openMenu());
    EXPECT_TRUE(bar->isShow());

    key(Qt::Key_Escape);
    EXPECT_FALSE(bar->isShow());
    EXPECT_DOUBLE_EQ(bar->arrowAngle(0), -2 * pi);
    EXPECT_TRUE(columns.chosen.empty());
}

}  // namespace
