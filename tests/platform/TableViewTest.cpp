// The list widget driven through real mouse events: virtualised rows, real cell reuse, selection,
// the side index, swipe-to-delete, sizes of rows, headers and footers, and the scroll events.
#include "Gestures.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/lists/TableView.h"

#include <QApplication>
#include <QKeySequence>
#include <algorithm>

#include <QTest>

using namespace platform;
using namespace qorvtest;

namespace {

// A cell with a "new" badge that only some rows show, as the property feed has.
class BadgeCell : public TableViewCell {
public:
    BadgeCell() : TableViewCell(TableViewCellStyle::Default)
    {
        badge = new ImageView(contentView());
        badge->setGeometry(280, 4, 20, 20);
        badge->hide();
    }
    ImageView* badge;
    static int made;
};
int BadgeCell::made = 0;

// Rows named "s<section>r<row>", in sections of given sizes.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<QString>> sections;
    bool careful = true;          // sets the badge on every row, not only on the rows that have one
    std::set<IndexPath> editable;
    QStringList index;
    std::function<int(int)> indexToSection;
    std::vector<std::string> events;
    std::vector<IndexPath> selected, deselected, asked;
    std::function<qreal(const IndexPath&)> rowHeight;
    std::function<qreal(int)> headerHeight, footerHeight;
    std::function<QWidget*(int)> footerView;

    void fill(std::vector<int> sizes)
    {
        sections.clear();
        for (size_t s = 0; s < sizes.size(); ++s) {
            std::vector<QString> rows;
            for (int r = 0; r < sizes[s]; ++r) rows.push_back(QStringLiteral("s%1r%2").arg(s).arg(r));
            sections.push_back(rows);
        }
    }

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections[s].size()); }
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        asked.push_back(p);
        auto* cell = static_cast<BadgeCell*>(t.dequeueReusableCell(QStringLiteral("badge")));
        cell->textLabel()->setText(sections[p.section][p.row]);
        const bool hasBadge = p.row % 10 == 0;
        if (careful) cell->badge->setVisible(hasBadge);
        else if (hasBadge) cell->badge->show();
        return cell;
    }
    std::function<QString(int)> headerTitle;
    QString titleForHeaderInSection(TableView&, int s) override { return headerTitle ? headerTitle(s) : QString(); }
    QStringList sectionIndexTitlesForTableView(TableView&) override { return index; }
    int sectionForSectionIndexTitle(TableView&, const QString&, int i) override
    {
        return indexToSection ? indexToSection(i) : i;
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& p) override { return editable.count(p) > 0; }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle style, const IndexPath& p) override
    {
        if (style != TableViewCellEditingStyle::Delete) return;
        sections[p.section].erase(sections[p.section].begin() + p.row);
        editable.clear();
        t.deleteRows({p});
    }
    qreal heightForRowAtIndexPath(TableView&, const IndexPath& p) override { return rowHeight ? rowHeight(p) : -1; }
    qreal heightForHeaderInSection(TableView&, int s) override { return headerHeight ? headerHeight(s) : -1; }
    qreal heightForFooterInSection(TableView&, int s) override { return footerHeight ? footerHeight(s) : -1; }
    QWidget* viewForFooterInSection(TableView&, int s) override { return footerView ? footerView(s) : nullptr; }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override { deselected.push_back(p); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidScroll(ScrollView&) override
    {
        if (events.empty() || events.back() != "didScroll") events.push_back("didScroll");
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
};

class TableViewTest : public AppFixture {
protected:
    void make(TableViewStyle style = TableViewStyle::Plain)
    {
        table = new TableView(QRectF(0, 0, 320, 568), style, app().window());
        table->registerCell(QStringLiteral("badge"), [] {
            ++BadgeCell::made;
            return new BadgeCell;
        });
        table->setDataSource(rowsHeld);
        table->setDelegate(rowsHeld);
        table->show();
        table->reloadData();
        processEvents();
    }
    void TearDown() override
    {
        delete table;
        AppFixture::TearDown();
    }
    QString textAt(const IndexPath& p)
    {
        TableViewCell* c = table->cellForRowAtIndexPath(p);
        return c ? c->textLabel()->text() : QStringLiteral("<none>");
    }
    QPoint pointOf(const IndexPath& p)
    {
        return (table->rectForRow(p).center() - table->contentOffset()).toPoint();
    }
    // Held by shared_ptr: the table holds its data source weakly.
    std::shared_ptr<Rows> rowsHeld = std::make_shared<Rows>();
    Rows& rows = *rowsHeld;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, TenThousandRowsKeepOnlyTheVisibleCells)
{
    BadgeCell::made = 0;
    rows.fill({10000});
    make();
    EXPECT_EQ(table->contentSize().height(), 10000 * 44);
    // 568 / 44 rounds up to 13 rows, plus the one cut at the bottom.
    EXPECT_LE(int(table->visibleCells().size()), 14);
    EXPECT_LE(BadgeCell::made, 14);
    EXPECT_EQ(textAt({0, 0}), "s0r0");

    for (qreal y = 0; y < 10000 * 44; y += 300) table->setContentOffset(QPointF(0, y));
    table->scrollToRow({0, 9999}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y(), 10000 * 44 - 568);
    EXPECT_EQ(textAt({0, 9999}), "s0r9999");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // A whole scroll through made no more cells than two screens' worth.
    EXPECT_LE(BadgeCell::made, 28);
    EXPECT_LE(table->cellWidgetCount(), 28);
}

TEST_F(TableViewTest, ReusedCellIsTheSameWidgetAndKeepsOnlyWhatTheDataSourceSet)
{
    struct Case {
        bool careful;
        bool badgeShownOnRow13;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.careful ? "careful data source" : "careless data source");
        rows = Rows();
        rows.fill({100});
        rows.careful = c.careful;
        make();
        auto* first = static_cast<BadgeCell*>(table->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->badge->isVisibleTo(first));
        // Tap row 0 (a tapped row is let go at once, so no selection can follow the cell either).
        click(table, pointOf({0, 0}));
        EXPECT_FALSE(first->isSelected());

        // One screen down: row 0's cell comes back for the row that scrolled in.
        table->setContentOffset(QPointF(0, 14 * 44));
        BadgeCell* reused = nullptr;
        for (auto* cell : table->visibleCells())
            if (cell == first) reused = static_cast<BadgeCell*>(cell);
        ASSERT_NE(reused, nullptr) << "the pooled cell was not reused";
        const auto path = table->indexPathForCell(reused);
        ASSERT_TRUE(path.has_value());
        EXPECT_NE(path->row % 10, 0);
        EXPECT_EQ(reused->textLabel()->text(), rows.sections[0][path->row]);
        EXPECT_FALSE(reused->isSelected());
        EXPECT_FALSE(reused->showsDeleteButton());
        EXPECT_EQ(reused->badge->isVisibleTo(reused), c.badgeShownOnRow13);
        delete table;
        table = nullptr;
    }
}

// A tap selects the row for the delegate and lets it go at once (animated), as a tapped row is:
// no grey stays for the screen to come back to, so no earlier row is left to deselect. A row the
// screen selects itself stays selected until it deselects it.
TEST_F(TableViewTest, TapSelectsAndAnimatedDeselectClears)
{
    rows.fill({20});
    make();
    click(table, pointOf({0, 2}));
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 2}));
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 2}), "cell at row 0,2").isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

    table->selectRow(IndexPath{0, 2}, false, TableViewScrollPosition::None);
    EXPECT_TRUE(present(table->cellForRowAtIndexPath({0, 2}), "cell at row 0,2").isSelected());
    table->deselectRow({0, 2}, true);
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 2}), "cell at row 0,2").isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

    click(table, pointOf({0, 3}));
    click(table, pointOf({0, 5}));
    EXPECT_TRUE(rows.deselected.empty());
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 3}), "cell at row 0,3").isSelected());
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 5}), "cell at row 0,5").isSelected());

    // A drag is not a tap.
    drag(table, pointOf({0, 6}), pointOf({0, 6}) - QPoint(0, 40));
    EXPECT_EQ(rows.selected.size(), 3u);
}

TEST_F(TableViewTest, SectionIndexJumpsToItsSection)
{
    std::vector<int> sizes(26, 5);
    rows.fill(sizes);
    for (char ch = 'A'; ch <= 'Z'; ++ch) rows.index << QString(QChar(ch));
    make();
    table->setSectionIndexColor(rgb(100, 100, 100));
    table->setSectionIndexBackgroundColor(Qt::transparent);
    QWidget* index = table->sectionIndexView();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->geometry().right(), table->width() - 1);

    const QRectF m = table->rectForSectionIndexTitle(12);
    click(index, index->mapFrom(table, m.center().toPoint()));
    EXPECT_EQ(table->contentOffset().y(), table->rectForSection(12).top());
    EXPECT_EQ(textAt({12, 0}), "s12r0");

    // The screen may answer another section (the city picker skips its located-city section).
    rows.indexToSection = [](int i) { return i + 1; };
    const QRectF c = table->rectForSectionIndexTitle(2);
    click(index, index->mapFrom(table, c.center().toPoint()));
    EXPECT_EQ(table->contentOffset().y(), table->rectForSection(3).top());

    // The index colour is what the titles are drawn in.
    const QImage shot = index->grab().toImage();
    bool found = false;
    for (int y = 0; y < shot.height() && !found; ++y)
        for (int x = 0; x < shot.width() && !found; ++x) found = shot.pixelColor(x, y) == rgb(100, 100, 100);
    EXPECT_TRUE(found);
}

// The index is a stop of its own: Down, Up, Home and End go over its letters and the list jumps
// with each, as a drag over them does; the keys stay on the index.
TEST_F(TableViewTest, TheSectionIndexTakesTheKeys)
{
    std::vector<int> sizes(26, 5);
    rows.fill(sizes);
    for (char ch = 'A'; ch <= 'Z'; ++ch) rows.index << QString(QChar(ch));
    make();
    QWidget* index = table->sectionIndexView();
    ASSERT_NE(index, nullptr);
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 6 && std::find(reached.begin(), reached.end(), index) == reached.end(); ++i) {
        key(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    ASSERT_TRUE(index->hasFocus());
    struct Step {
        Qt::Key key;
        int section;
    };
    for (const Step& s : std::vector<Step>{{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 25},
                                          {Qt::Key_Home, 0}, {Qt::Key_Down, 1}}) {
        key(s.key);
        EXPECT_TRUE(index->hasFocus());
        const qreal want = std::min(table->rectForSection(s.section).top(), table->maximumContentOffset().y());
        EXPECT_EQ(table->contentOffset().y(), want) << "section " << s.section;
    }
}

// Only the left button is a finger: a right or middle click on the index jumps nowhere.
TEST_F(TableViewTest, OnlyTheLeftButtonJumpsBySectionIndex)
{
    rows.fill(std::vector<int>(26, 5));
    for (char ch = 'A'; ch <= 'Z'; ++ch) rows.index << QString(QChar(ch));
    make();
    QWidget* index = table->sectionIndexView();
    ASSERT_NE(index, nullptr);
    const QPoint at = index->mapFrom(table, table->rectForSectionIndexTitle(12).center().toPoint());
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        ASSERT_TRUE(tapAt(index, at, other));
        EXPECT_EQ(table->contentOffset().y(), 0);
    }
    ASSERT_TRUE(tapAt(index, at));
    EXPECT_EQ(table->contentOffset().y(), table->rectForSection(12).top());
}

TEST_F(TableViewTest, SwipeShowsDeleteButtonAndItsTapCommitsTheRow)
{
    rows.fill({10});
    rows.editable = {IndexPath{0, 1}};
    make();

    // A row that cannot be edited does not swipe.
    drag(table, pointOf({0, 2}), pointOf({0, 2}) - QPoint(120, 0));
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 2}), "cell at row 0,2").showsDeleteButton());

    drag(table, pointOf({0, 1}), pointOf({0, 1}) - QPoint(120, 0));
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->showsDeleteButton());
    EXPECT_EQ(cell->deleteButton()->currentTitle(), "删除");

    // A tap elsewhere only puts the button away.
    click(table, pointOf({0, 5}));
    EXPECT_FALSE(cell->showsDeleteButton());
    EXPECT_TRUE(rows.selected.empty());

    drag(table, pointOf({0, 1}), pointOf({0, 1}) - QPoint(120, 0));
    ASSERT_TRUE(cell->showsDeleteButton());
    ASSERT_TRUE(tap(cell->deleteButton()));
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(textAt({0, 1}), "s0r2");
    EXPECT_TRUE(rows.selected.empty());
}

TEST_F(TableViewTest, ScrollEventsFollowTheDrag)
{
    struct Case {
        const char* name;
        int rowCount;
        QPoint from, to;
        bool fling;
        std::vector<std::string> events;
        qreal endOffset;  // -1: anything within bounds
    };
    const std::vector<Case> cases = {
        {"slow drag stops where let go", 100, {160, 400}, {160, 200}, false,
         {"willBeginDragging", "didScroll", "didEndDragging"}, 200},
        {"fling decelerates", 100, {160, 400}, {160, 200}, true,
         {"willBeginDragging", "didScroll", "didEndDragging(decelerate)", "didScroll", "didEndDecelerating"}, -1},
        {"pull past the top bounces back", 100, {160, 100}, {160, 300}, false,
         {"willBeginDragging", "didScroll", "didEndDragging(decelerate)", "didScroll", "didEndDecelerating"}, 0},
        {"short list still bounces", 3, {160, 300}, {160, 100}, false,
         {"willBeginDragging", "didScroll", "didEndDragging(decelerate)", "didScroll", "didEndDecelerating"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows = Rows();
        rows.fill({c.rowCount});
        make();
        drag(table, c.from, c.to, 8, c.fling);
        EXPECT_EQ(rows.events, c.events);
        if (c.endOffset >= 0) {
            EXPECT_EQ(table->contentOffset().y(), c.endOffset);
        }
        EXPECT_GE(table->contentOffset().y(), table->minimumContentOffset().y());
        EXPECT_LE(table->contentOffset().y(), table->maximumContentOffset().y());
        EXPECT_FALSE(table->isDragging());
        delete table;
        table = nullptr;
    }

    rows = Rows();
    rows.fill({100});
    make();
    table->setScrollEnabled(false);
    drag(table, {160, 400}, {160, 100});
    EXPECT_TRUE(rows.events.empty());
    EXPECT_EQ(table->contentOffset().y(), 0);
}

// A wheel turn reads as one drag: it begins with its first notch and ends, decelerating, once the
// turning pauses on the app's clock, so that what waits for the end of a scroll hears of it.
TEST_F(TableViewTest, WheelTurnsScrollAsOneDrag)
{
    rows.fill({100});
    make();
    ASSERT_TRUE(wheel(table, 3, true));
    EXPECT_EQ(table->contentOffset().y(), 3 * ScrollView::kWheelStep);
    EXPECT_TRUE(table->isDragging());
    // Notches closer together than the pause belong to the same turn.
    advance(ScrollView::kWheelPause * 0.8);
    wheel(table, -1, true);
    advance(ScrollView::kWheelPause * 0.8);
    EXPECT_EQ(rows.events, (std::vector<std::string>{"willBeginDragging", "didScroll"}));
    EXPECT_TRUE(table->isDragging());
    endWheelTurn();
    EXPECT_EQ(rows.events, (std::vector<std::string>{"willBeginDragging", "didScroll", "didEndDragging(decelerate)",
                                                     "didEndDecelerating"}));
    EXPECT_EQ(table->contentOffset().y(), 2 * ScrollView::kWheelStep);
    EXPECT_FALSE(table->isDragging());

    // Turned on past the end, the list stops there and the turn still reads as a drag.
    rows.events.clear();
    wheel(table, 200);
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    EXPECT_EQ(rows.events.back(), "didEndDecelerating");

    // A press ends a turn at once: the row under it is tapped, not the end of a scroll.
    rows.events.clear();
    wheel(table, -1, true);
    const IndexPath under = *table->indexPathForRowAtPoint(table->contentOffset() + QPointF(160, 300));
    ASSERT_TRUE(tapAt(table, {160, 300}));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"willBeginDragging", "didScroll", "didEndDragging(decelerate)",
                                                     "didEndDecelerating"}));
    EXPECT_EQ(rows.selected, std::vector<IndexPath>{under});
}

// Strips that only scroll sideways (pictures, house types, titles) turn under the ordinary wheel;
// a paged one a page a notch. What a strip cannot follow goes on to the list around it.
TEST_F(TableViewTest, WheelOverASidewaysStripTurnsItThenTheList)
{
    struct Case {
        const char* name;
        bool paging;
        int notches;
        qreal stripAfter;
        qreal listAfter;
    };
    const std::vector<Case> cases = {
        {"two notches turn the strip", false, 2, 120, 0},
        {"back past its start: the list is at its top already", false, -3, 0, 0},
        {"past the strip's end the list moves on", false, 14, 640, 3 * 60},
        {"a paged strip turns a page a notch", true, 1, 320, 0},
        {"and stops at its last page", true, 4, 640, 2 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows = Rows();
        rows.fill({100});
        make();
        auto* strip = new ScrollView(QRectF(0, 100, 320, 100));
        strip->setContentSize(QSizeF(960, 100));
        strip->setPagingEnabled(c.paging);
        table->addSubview(strip);
        wheel(strip, c.notches);
        EXPECT_EQ(strip->contentOffset(), QPointF(c.stripAfter, 0));
        EXPECT_EQ(table->contentOffset().y(), c.listAfter);
        EXPECT_FALSE(strip->isDragging());
        delete table;
        table = nullptr;
    }
}

// Keys scroll a plain scroll view by points, the one that holds the focus, else the largest one
// showing on top; a field in a list keeps Home and End, and its list scrolls by points under it
// (a form built as a list); a view under a blocking indicator takes no key.
TEST_F(TableViewTest, KeysScrollAPlainViewAndAFieldsListByPoints)
{
    auto* page = new ScrollView(QRectF(0, 0, 320, 568), app().window());
    page->setContentSize(QSizeF(320, 100 * 44));
    page->setDelegate(rowsHeld);
    page->show();
    const qreal end = page->maximumContentOffset().y();
    const qreal step = 568 - ScrollView::kKeyStep;
    const std::vector<std::pair<Qt::Key, qreal>> steps = {
        {Qt::Key_PageDown, step},     {Qt::Key_Down, step + ScrollView::kKeyStep},
        {Qt::Key_Up, step},           {Qt::Key_End, end},
        {Qt::Key_PageDown, end},      {Qt::Key_Home, 0},
        {Qt::Key_PageUp, 0},
    };
    for (const auto& [k, offset] : steps) {
        key(k);
        EXPECT_EQ(page->contentOffset().y(), offset) << QKeySequence(k).toString().toStdString();
    }
    // Each key is one whole drag.
    EXPECT_EQ(std::count(rows.events.begin(), rows.events.end(), "didEndDecelerating"), qsizetype(steps.size()));

    // A focused button (a bar's back button) would spend the arrows on moving the focus: the
    // view takes them, and the button keeps the keys.
    auto* back = new Button(QRectF(0, 0, 60, 40), app().window());
    back->show();
    app().window()->activateWindow();
    back->setFocus();
    ASSERT_TRUE(waitFor([&] { return back->hasFocus(); }));
    key(Qt::Key_Down);
    EXPECT_EQ(page->contentOffset().y(), ScrollView::kKeyStep);
    EXPECT_TRUE(back->hasFocus());
    key(Qt::Key_Up);
    delete back;

    // A smaller list laid over the lower part, with a text field in it that has the focus.
    auto smallRows = std::make_shared<Rows>();
    smallRows->fill({50});
    auto* small = new TableView(QRectF(0, 350, 320, 200), TableViewStyle::Plain, app().window());
    small->registerCell(QStringLiteral("badge"), [] { return new BadgeCell; });
    small->setDataSource(smallRows);
    small->show();
    small->reloadData();
    auto* field = new TextField(QRectF(10, 10, 200, 30));
    small->addSubview(field);
    field->setText(QStringLiteral("张三"));
    app().window()->activateWindow();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    field->setCursorPosition(0);
    key(Qt::Key_End);
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(small->contentOffset().y(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(small->contentOffset().y(), 200 - ScrollView::kKeyStep);
    EXPECT_EQ(page->contentOffset().y(), 0);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(small->currentRow().has_value());

    // Without the focus in it the keys go to the main view, the larger one.
    field->clearFocus();
    key(Qt::Key_PageDown);
    EXPECT_EQ(page->contentOffset().y(), step);
    EXPECT_EQ(small->contentOffset().y(), 200 - ScrollView::kKeyStep);

    // Under a blocking indicator neither moves.
    ProgressHUD::show(QStringLiteral("请稍候..."));
    key(Qt::Key_PageDown);
    field->setFocus();
    key(Qt::Key_PageDown);
    EXPECT_EQ(page->contentOffset().y(), step);
    EXPECT_EQ(small->contentOffset().y(), 200 - ScrollView::kKeyStep);
    ProgressHUD::dismiss();
    delete small;
    delete page;
}

TEST_F(TableViewTest, HeightsHeadersFootersAndTableViews)
{
    rows.fill({2, 3});
    rows.rowHeight = [](const IndexPath& p) { return p.section == 0 ? 158.0 : 44.0; };
    rows.headerHeight = [](int s) { return s == 0 ? 0.0 : 10.0; };
    rows.footerHeight = [](int s) { return s == 0 ? 0.00001 : 118.0; };
    rows.footerView = [](int s) -> QWidget* {
        if (s != 1) return nullptr;
        auto* v = new View();
        new Button(QRectF(20, 30, 280, 44), v);
        static_cast<Button*>(v->children().first())->setTitle(QStringLiteral("退出账号"));
        return v;
    };
    make(TableViewStyle::Grouped);
    auto* header = new View(QRectF(0, 0, 320, 50));
    table->setTableHeaderView(header);

    EXPECT_EQ(table->rectForRow({0, 0}), QRectF(0, 50, 320, 158));
    EXPECT_EQ(table->rectForRow({0, 1}).top(), 50 + 158);
    // 0.00001 is no footer; the header of section 1 is 10.
    EXPECT_NEAR(table->rectForRow({1, 0}).top(), 50 + 2 * 158 + 0.00001 + 10, 1e-6);
    EXPECT_NEAR(table->contentSize().height(), 50 + 316 + 0.00001 + 10 + 3 * 44 + 118, 1e-6);
    QWidget* footer = table->footerViewForSection(1);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->geometry().height(), 118);
    EXPECT_NE(findButton(QStringLiteral("退出账号"), table), nullptr);

    // Reloading one row asks for that row alone.
    rows.asked.clear();
    rows.sections[1][1] = QStringLiteral("changed");
    table->reloadRows({{1, 1}});
    EXPECT_EQ(rows.asked, std::vector<IndexPath>({IndexPath{1, 1}}));
    EXPECT_EQ(textAt({1, 1}), "changed");

    rows.asked.clear();
    table->reloadSections({0});
    EXPECT_EQ(rows.asked, std::vector<IndexPath>({IndexPath{0, 0}, IndexPath{0, 1}}));
}

// A list ended with a bare view has nothing below its last row to scroll into; a sized footer adds
// its own height.
TEST_F(TableViewTest, TableFooterAddsOnlyTheHeightItWasGiven)
{
    rows.fill({3});
    make(TableViewStyle::Plain);
    const qreal rowsHeight = table->contentSize().height();
    table->setTableFooterView(new QWidget());
    EXPECT_EQ(table->contentSize().height(), rowsHeight);
    table->setTableFooterView(new View(QRectF(0, 0, 320, 60)));
    EXPECT_EQ(table->contentSize().height(), rowsHeight + 60);
}

TEST_F(TableViewTest, ScrollToRowPlacesItAndStaysInBounds)
{
    rows.fill({50});
    make();
    struct Case {
        int row;
        TableViewScrollPosition pos;
        qreal offset;
    };
    for (const Case& c : {Case{20, TableViewScrollPosition::Top, 20 * 44}, Case{20, TableViewScrollPosition::Middle, 20 * 44 + 22 - 284},
                          Case{20, TableViewScrollPosition::Bottom, 21 * 44 - 568}, Case{1, TableViewScrollPosition::Bottom, 0},
                          Case{49, TableViewScrollPosition::Top, 50 * 44 - 568}}) {
        table->scrollToRow({0, c.row}, c.pos, false);
        EXPECT_EQ(table->contentOffset().y(), c.offset) << c.row;
        EXPECT_NE(table->cellForRowAtIndexPath({0, c.row}), nullptr);
    }
}

// A list read to its end, made taller for a while (the tab bar hidden under a screen pushed over
// it) and loaded again meanwhile, stops at the end of what it shows then, and comes back to the
// rows it showed once it is its own height again. The converse: a person's scroll in between is
// where the list stays, and rows that really went leave it at its new end.
TEST_F(TableViewTest, AListTallerForAWhileComesBackToTheRowsItShowed)
{
    rows.fill({50});
    make();
    const qreal end = 50 * 44 - 568;
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // while the list is taller
        int rowsAfter;
        qreal offsetAfter;
    };
    const Case cases[] = {
        {"loaded again", [] {}, 50, end},
        {"loaded again, then scrolled by the wheel", [&] { wheel(table, -1); }, 50, end - 49 - ScrollView::kWheelStep},
        {"loaded again with fewer rows", [&] { rows.fill({45}); }, 45, 45 * 44 - 568},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows.fill({50});
        table->resize(320, 568);
        table->reloadData();
        table->setContentOffset(table->maximumContentOffset());
        ASSERT_EQ(table->contentOffset().y(), end);
        table->resize(320, 568 + 49);
        table->reloadData();
        EXPECT_EQ(table->contentOffset().y(), end - 49);
        c.meanwhile();
        table->reloadData();
        table->resize(320, 568);
        EXPECT_EQ(table->numberOfRowsInSection(0), c.rowsAfter);
        EXPECT_EQ(table->contentOffset().y(), c.offsetAfter);
    }
}

TEST_F(TableViewTest, PlainListPinsTheTopSectionsHeader)
{
    rows.fill({10, 10, 10});
    rows.headerTitle = [](int s) { return QStringLiteral("H%1").arg(s); };
    make();
    const qreal section1 = table->rectForSection(1).top();
    EXPECT_EQ(section1, 22 + 10 * 44);

    // Halfway through section 1 its header sits at the top edge, over the rows.
    table->setContentOffset(QPointF(0, section1 + 100));
    QWidget* h1 = table->headerViewForSection(1);
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->geometry().top(), section1 + 100);
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_NE(findLabel(QStringLiteral("H1"), table), nullptr);
    // A tap on the pinned header selects nothing.
    click(table, {160, 10});
    EXPECT_TRUE(rows.selected.empty());

    // At the end of its section the header is pushed up by the next one.
    table->setContentOffset(QPointF(0, table->rectForSection(2).top() - 10));
    EXPECT_EQ(table->headerViewForSection(1)->geometry().bottom() + 1, table->rectForSection(2).top());

    // Scrolling a row to the top leaves it under its header.
    table->scrollToRow({1, 3}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y(), table->rectForRow({1, 3}).top() - 22);
}

// Rows with a wide button, as the feed's rows have: a drag that starts on it scrolls the list.
class ButtonRows : public TableViewDataSource {
public:
    int clicks = 0;
    int numberOfRowsInSection(TableView&, int) override { return 50; }
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath&) override
    {
        auto* c = t.dequeueReusableCell(QStringLiteral("b"));
        if (!c) {
            c = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("b"));
            auto* b = new Button(QRectF(10, 2, 300, 40), c->contentView());
            b->setTitle(QStringLiteral("推荐"));
            b->addTarget([this] { ++clicks; });
        }
        return c;
    }
};

TEST_F(TableViewTest, DragStartingOnAButtonScrollsInsteadOfClicking)
{
    auto buttonsHeld = std::make_shared<ButtonRows>();
    ButtonRows& buttons = *buttonsHeld;
    table = new TableView(QRectF(0, 0, 320, 568), TableViewStyle::Plain, app().window());
    table->setDataSource(buttonsHeld);
    table->show();
    table->reloadData();
    auto* button = present(table->cellForRowAtIndexPath({0, 5}), "cell at row 0,5").contentView()->findChild<Button*>();
    ASSERT_NE(button, nullptr);
    // The finger moves on the screen while the button moves with the rows under it.
    const QPoint start = button->mapToGlobal(QPoint(150, 20));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(150, 20), 16);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(button, button->mapFromGlobal(start - QPoint(0, 25 * i)), 16);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(start - QPoint(0, 200)), 400);
    EXPECT_EQ(table->contentOffset().y(), 200);
    EXPECT_EQ(buttons.clicks, 0);
    // A tap still clicks.
    auto* other = present(table->cellForRowAtIndexPath({0, 8}), "cell at row 0,8").contentView()->findChild<Button*>();
    ASSERT_TRUE(tap(other));
    EXPECT_EQ(buttons.clicks, 1);
}

// A screen that makes a new cell for every row (the settings menu does) still scrolls a long list
// without piling up cells.
class NewCellEveryTime : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 2000; }
    TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return new TableViewCell(TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    }
};

TEST_F(TableViewTest, CellsNeverTakenBackDoNotPileUp)
{
    auto source = std::make_shared<NewCellEveryTime>();
    table = new TableView(QRectF(0, 0, 320, 568), TableViewStyle::Plain, app().window());
    table->setDataSource(source);
    table->show();
    for (qreal y = 0; y < 2000 * 44; y += 500) table->setContentOffset(QPointF(0, y));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_LE(table->cellWidgetCount(), 14 + 48);
    EXPECT_LE(int(table->contentView()->findChildren<TableViewCell*>().size()), 14 + 48);
}

TEST_F(TableViewTest, PlaceholderLaidOverTheListShowsAboveRows)
{
    rows.fill({0});
    make();
    auto* placeholder = new Label(QRectF(0, 0, 320, 568));
    placeholder->setText(QStringLiteral("暂无消息"));
    table->addSubview(placeholder);
    rows.fill({5});
    table->reloadData();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(placeholder->isVisible());
    // The rows that came after it are below it.
    QWidget* top = table->contentView()->childAt(160, 22);
    EXPECT_EQ(top, placeholder);
}

}  // namespace

namespace {

TEST_F(TableViewTest, InsertedRowsKeepTheCellsOnScreenAndRenumberThem)
{
    rows.fill({30});
    make();
    const std::vector<TableViewCell*> shown = table->visibleCells();
    rows.asked.clear();
    // Two rows come in above the screen's first row, one at the end.
    auto& s = rows.sections[0];
    s.insert(s.begin(), QStringLiteral("new0"));
    s.insert(s.begin() + 1, QStringLiteral("new1"));
    s.push_back(QStringLiteral("last"));
    table->insertRows({{0, 0}, {0, 1}, {0, 32}});
    ASSERT_TRUE(waitUntilIdle());
    // The rows that were on screen kept their cells, two rows further down; only the two new
    // rows at the top were asked for.
    EXPECT_EQ(rows.asked, (std::vector<IndexPath>{{0, 0}, {0, 1}}));
    EXPECT_EQ(textAt({0, 2}), "s0r0");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), shown[0]);
    EXPECT_EQ(textAt({0, 0}), "new0");
    EXPECT_EQ(table->numberOfRowsInSection(0), 33);
}

TEST_F(TableViewTest, TypedDequeueRefusesUnregisteredAndForeignCells)
{
    rows.fill({3});
    make();
    table->registerCell<TableViewCell>(QStringLiteral("plain"));
    EXPECT_EQ(table->dequeue<BadgeCell>(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(table->dequeue<BadgeCell>(QStringLiteral("plain")), nullptr);
    BadgeCell* badge = table->dequeue<BadgeCell>(QStringLiteral("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->reuseIdentifier(), "badge");
    EXPECT_NE(table->dequeue<TableViewCell>(QStringLiteral("plain")), nullptr);
}

TEST_F(TableViewTest, ADataSourceThatHasGoneIsNeverAsked)
{
    rows.fill({50});
    make();
    // The screen that filled the table goes first; the table lives on a moment (a container that
    // releases its view later) and is scrolled, reloaded and tapped: nothing is asked of the
    // gone source, and the table shows nothing.
    rowsHeld.reset();
    table->setContentOffset(QPointF(0, 400));
    table->reloadData();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    tap(table);
}

}  // namespace
