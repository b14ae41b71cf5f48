// A list driven by the keys alone, as a person without a mouse drives it: the scrolling keys move
// its current row (drawn as a selected row with the focus ring, scrolled into view), Return and
// Space open it as a tap does, Right and Left go through a row's controls, Tab shows where the
// keys arrived, and the current row follows its record when the rows change. A click shows none
// of it: a tapped row is highlighted while pressed and let go.
#include "Gestures.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "rules/MouseTraceRules.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

using namespace platform;
using namespace qorvtest;

namespace {

// The grey a selected row is drawn in.
const QColor kSelectedGrey(217, 217, 217);

// A row titled by its place; rows that have them carry 短信 and 电话 on a first line and a switch
// on a second (made out of reading order), besides a hidden, a greyed and a covered button.
class KeyCell : public TableViewCell {
public:
    KeyCell() : TableViewCell(TableViewCellStyle::Default)
    {
        textLabel();  // under the controls, as a row's labels lie
        phone = button(QStringLiteral("电话"), QRectF(230, 6, 60, 30));
        sms = button(QStringLiteral("短信"), QRectF(160, 8, 60, 30));
        toggle = new Switch(QRectF(160, 48, 51, 31), contentView());
        hidden = button(QStringLiteral("隐藏"), QRectF(20, 48, 60, 30));
        hidden->hide();
        greyed = button(QStringLiteral("不可用"), QRectF(90, 48, 60, 30));
        greyed->setEnabled(false);
        // A press there lands on the view laid over it.
        under = button(QStringLiteral("遮住"), QRectF(230, 48, 60, 30));
        over = new View(QRectF(225, 44, 70, 40), contentView());
    }
    void showControls(bool on)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{phone, sms, toggle, greyed, under, over}) w->setVisible(on);
    }
    Button* button(const QString& title, const QRectF& frame)
    {
        auto* b = new Button(frame, contentView());
        b->setTitle(title);
        b->addTarget([this, title] { pressed(title); });
        return b;
    }
    std::function<void(const QString&)> pressed;
    Button* phone;
    Button* sms;
    Switch* toggle;
    Button* hidden;
    Button* greyed;
    Button* under;
    View* over;
};

class KeyRows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<int> sizes;
    // What each row shows, by section; none: its place. With `keyed`, the id each record has (two
    // records may show the same texts).
    std::vector<QStringList> texts;
    std::vector<QStringList> ids;
    bool keyed = false;
    bool titled = false;
    // Rows that carry controls (88 points tall).
    std::function<bool(const IndexPath&)> controls = [](const IndexPath&) { return false; };
    std::function<qreal(const IndexPath&)> height;
    std::vector<IndexPath> selected, deselected;
    std::vector<QString> pressed;

    int numberOfSectionsInTableView(TableView&) override { return int(sizes.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return sizes[size_t(s)]; }
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto* cell = t.dequeue<KeyCell>(QStringLiteral("row"));
        cell->textLabel()->setText(texts.empty() ? name(p) : texts[size_t(p.section)][p.row]);
        cell->showControls(controls(p));
        cell->pressed = [this, p](const QString& title) { pressed.push_back(title + " " + name(p)); };
        return cell;
    }
    QString keyForRowAtIndexPath(TableView&, const IndexPath& p) override
    {
        return keyed ? ids[size_t(p.section)][p.row] : QString();
    }
    QString titleForHeaderInSection(TableView&, int s) override { return titled ? QString(QChar('A' + s)) : QString(); }
    // A view below the rows of a section, `footerHeight` tall; none while unset or null.
    std::function<QWidget*(int)> footer;
    qreal footerHeight = 60;
    QWidget* viewForFooterInSection(TableView&, int s) override { return footer ? footer(s) : nullptr; }
    qreal heightForFooterInSection(TableView&, int) override { return footer ? footerHeight : -1; }
    qreal heightForRowAtIndexPath(TableView&, const IndexPath& p) override
    {
        if (height) return height(p);
        return controls(p) ? 88 : -1;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override { deselected.push_back(p); }
    static QString name(const IndexPath& p) { return QStringLiteral("s%1r%2").arg(p.section).arg(p.row); }
};

std::string nameOf(const std::optional<IndexPath>& p)
{
    return p ? KeyRows::name(*p).toStdString() : std::string("none");
}

// How a row is drawn in the list as it shows now.
struct Drawn {
    bool lit = false;     // in the grey of a selected row
    bool marked = false;  // the focus mark's ring at its left edge
};

// Whether the ring's colour shows just outside the control, on each of its sides.
bool ringedAround(TableView* list, QWidget* control)
{
    const QImage shot = list->grab().toImage();
    const QRect r(control->mapTo(list, QPoint(0, 0)), control->size());
    const QPoint mids[] = {{r.center().x(), r.top() - 2}, {r.center().x(), r.bottom() + 2},
                           {r.left() - 2, r.center().y()}, {r.right() + 2, r.center().y()}};
    for (const QPoint& p : mids)
        if (!shot.rect().contains(p) || shot.pixelColor(p) != focusMarkColor()) return false;
    return true;
}

Drawn drawnRow(TableView* list, const IndexPath& p)
{
    const QImage shot = list->grab().toImage();
    const QRectF r = list->rectForRow(p).translated(0, -list->contentOffset().y());
    const int y = int(r.center().y());
    if (y < 0 || y >= shot.height()) return {};
    Drawn d;
    d.lit = shot.pixelColor(130, y) == kSelectedGrey;
    for (int x = 0; x < 6 && !d.marked; ++x) d.marked = shot.pixelColor(x, y) == focusMarkColor();
    return d;
}

class ListKeysTest : public AppFixture {
protected:
    TableView* make(QWidget* parent = nullptr, QRectF frame = QRectF(0, 0, 320, 568))
    {
        auto* t = new TableView(frame, TableViewStyle::Plain, parent ? parent : app().window());
        t->registerCell<KeyCell>(QStringLiteral("row"));
        t->setDataSource(rowsHeld);
        t->setDelegate(rowsHeld);
        t->show();
        t->reloadData();
        processEvents();
        return t;
    }
    void TearDown() override
    {
        delete table;
        AppFixture::TearDown();
    }
    // The row shows whole, below the header a plain list pins over it.
    ::testing::AssertionResult showsWhole(const IndexPath& p, qreal pinned = 0)
    {
        const QRectF r = table->rectForRow(p);
        const qreal top = table->contentOffset().y() + pinned, bottom = table->contentOffset().y() + table->height();
        if (r.top() >= top && r.bottom() <= bottom) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << nameOf(p) << " spans " << r.top() << ".." << r.bottom()
                                             << ", the view shows " << top << ".." << bottom;
    }
    std::shared_ptr<KeyRows> rowsHeld = std::make_shared<KeyRows>();
    KeyRows& rows = *rowsHeld;
    TableView* table = nullptr;
};

// The first Down gives the main list the keys on the first row in view, from a button outside it
// that had them (a bar's back button) as from nowhere; then each key moves the current row, over
// section headers, into view below the pinned header; the row shows in the selected grey with
// the mark, and the row it left in neither.
TEST_F(ListKeysTest, TheScrollingKeysMoveTheCurrentRowIntoView)
{
    rows.sizes = {30, 30};
    rows.titled = true;  // a plain list: 22-point headers, pinned while their rows pass
    table = make();
    ASSERT_TRUE(wheel(table, 4));
    ASSERT_EQ(table->contentOffset().y(), 4 * ScrollView::kWheelStep);
    EXPECT_FALSE(table->currentRow().has_value());
    auto* back = new Button(QRectF(0, 0, 60, 40), app().window());
    back->show();
    back->setFocus();
    ASSERT_TRUE(waitFor([&] { return back->hasFocus(); }));
    key(Qt::Key_Down);
    EXPECT_TRUE(table->hasFocus());
    EXPECT_EQ(nameOf(table->currentRow()), "s0r6");  // the first whose top shows at 240, below the header
    delete back;

    struct Step {
        Qt::Key key;
        IndexPath current;
    };
    // Rows of 44 points under a header of 22 in a view of 568: a page is eleven rows on.
    const Step steps[] = {
        {Qt::Key_Down, {0, 7}},     {Qt::Key_Up, {0, 6}},       {Qt::Key_PageDown, {0, 17}},
        {Qt::Key_PageDown, {0, 28}}, {Qt::Key_Down, {0, 29}},   {Qt::Key_Down, {1, 0}},
        {Qt::Key_Down, {1, 1}},     {Qt::Key_Up, {1, 0}},       {Qt::Key_Up, {0, 29}},
        {Qt::Key_End, {1, 29}},     {Qt::Key_End, {1, 29}},     {Qt::Key_PageUp, {1, 18}},
        {Qt::Key_Home, {0, 0}},     {Qt::Key_Up, {0, 0}},       {Qt::Key_PageUp, {0, 0}},
    };
    std::optional<IndexPath> was = IndexPath{0, 6};
    for (const Step& s : steps) {
        key(s.key);
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString() + " to " + nameOf(s.current));
        EXPECT_EQ(nameOf(table->currentRow()), nameOf(s.current));
        EXPECT_TRUE(table->hasFocus());
        EXPECT_TRUE(showsWhole(s.current, 22));
        const Drawn now = drawnRow(table, s.current);
        EXPECT_TRUE(now.lit);
        EXPECT_TRUE(now.marked);
        if (was && *was != s.current) {
            const Drawn left = drawnRow(table, *was);
            EXPECT_FALSE(left.lit || left.marked) << "the row left behind, " << nameOf(was);
        }
        was = s.current;
    }
    // The ends show what lies before the first row and after the last.
    EXPECT_EQ(table->contentOffset().y(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
}

// The first and the last row bring in what lies before and after them: the list's own header
// and footer views (a shop's card, a form's buttons), as far as the row still shows whole.
TEST_F(ListKeysTest, TheEndRowsShowTheListsHeaderAndFooter)
{
    rows.sizes = {20};
    table = make();
    table->setTableHeaderView(new View(QRectF(0, 0, 320, 100)));
    table->setTableFooterView(new View(QRectF(0, 0, 320, 150)));
    key(Qt::Key_End);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r19");
    EXPECT_EQ(table->contentOffset().y(), 100 + 20 * 44 + 150 - 568);
    key(Qt::Key_Home);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
    EXPECT_EQ(table->contentOffset().y(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    EXPECT_EQ(table->contentOffset().y(), 0);
}

// Arriving at the last row asks a paged list's footer for more, as a scroll to the end does, also
// where every row fits (nothing scrolls); the rows before it ask nothing.
TEST_F(ListKeysTest, TheLastRowAsksTheFooterForMore)
{
    rows.sizes = {5};
    table = make();
    int asked = 0;
    RefreshFooter::add(table, [&] { ++asked; });
    for (int i = 0; i < 4; ++i) key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r3");
    EXPECT_EQ(asked, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r4");
    EXPECT_EQ(asked, 1);
}

// A row taller than the list is read through, a key's step at a time, before the keys leave it,
// coming in from above or from below.
TEST_F(ListKeysTest, ARowTallerThanTheListIsReadThrough)
{
    rows.sizes = {4};
    rows.height = [](const IndexPath& p) { return p.row == 1 ? 1000.0 : 44.0; };
    table = make();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(nameOf(table->currentRow()), "s0r1");
    EXPECT_EQ(table->contentOffset().y(), 44);  // its top at the top
    // Its bottom edge (1044) comes into a view of 568 after eleven steps.
    for (int i = 1; i <= 11; ++i) {
        key(Qt::Key_Down);
        EXPECT_EQ(nameOf(table->currentRow()), "s0r1") << "step " << i;
        EXPECT_EQ(table->contentOffset().y(), std::min<qreal>(44 + 40 * i, 1044 - 568));
    }
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r2");
    EXPECT_TRUE(showsWhole({0, 2}));
    key(Qt::Key_Down);  // the last row: the list's end
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    // Back into it from below: its bottom at the bottom, then up through it.
    EXPECT_EQ(nameOf(table->currentRow()), "s0r1");
    EXPECT_EQ(table->contentOffset().y() + 568, 1044);
    key(Qt::Key_Up);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r1");
    EXPECT_EQ(table->contentOffset().y() + 568, 1044 - 40);
}

// Return and Space open the current row through the tap's path (the same delegate calls, the row
// let go after as a tapped row is); a tap moves the keys' row where the list has the keys; a list
// that takes no selection still lets the keys reach its rows but opens none; Return in a field
// laid in the list is the field's.
TEST_F(ListKeysTest, ReturnAndSpaceOpenTheCurrentRowAsATapDoes)
{
    rows.sizes = {20};
    table = make();
    key(Qt::Key_Return);
    EXPECT_TRUE(rows.selected.empty()) << "no row is current yet";

    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 1}}));
    EXPECT_FALSE(present(table->cellForRowAtIndexPath({0, 1}), "cell at row 0,1").isSelected()) << "let go once opened";
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 1}, {0, 2}}));
    EXPECT_TRUE(rows.deselected.empty()) << "nothing stayed selected to be deselected";

    // A tap: the same calls; the keys go on from the tapped row.
    click(table, (table->rectForRow({0, 4}).center() - table->contentOffset()).toPoint());
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 1}, {0, 2}, {0, 4}}));
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r5");

    table->setAllowsSelection(false);
    const size_t opened = rows.selected.size();
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r6");
    EXPECT_TRUE(drawnRow(table, {0, 6}).marked);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_EQ(rows.selected.size(), opened);

    table->setAllowsSelection(true);
    auto* field = new TextField(QRectF(10, 2, 200, 40));
    table->addSubview(field);
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    key(Qt::Key_Return);
    EXPECT_EQ(rows.selected.size(), opened);
    EXPECT_TRUE(field->hasFocus());
}

// Keys belong to what lies on top: under a blocking spinner, or with a screen laid over the list,
// its row neither moves nor opens; once they have gone the keys go on from the same row.
TEST_F(ListKeysTest, ASpinnerOrAScreenOverTheListHoldsItsKeys)
{
    rows.sizes = {20};
    table = make();
    key(Qt::Key_Down);
    ASSERT_EQ(nameOf(table->currentRow()), "s0r0");
    const auto pressAll = [] {
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Return, Qt::Key_Space, Qt::Key_Right}) key(k);
    };
    ASSERT_TRUE(drawnRow(table, {0, 0}).marked);
    ProgressHUD::show(QStringLiteral("请稍候..."));
    pressAll();
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
    // The row comes into view under the spinner (a next page asked for) without the mark: a
    // list under another view shows none. It shows again once the spinner goes.
    table->setCurrentRow({0, 12});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(drawnRow(table, {0, 12}).marked);
    ProgressHUD::dismiss();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(drawnRow(table, {0, 12}).marked);
    table->setCurrentRow({0, 0});
    auto* cover = new View(QRectF(0, 0, 320, 568), app().window());
    cover->setBackgroundColor(Qt::white);
    cover->show();
    pressAll();
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
    EXPECT_TRUE(rows.selected.empty());
    delete cover;
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r1");
}

// Right takes the keys from the current row to its first control, then on in reading order
// (hidden, greyed and covered controls passed over); Left goes back, from the first to the row.
// The row stays grey while its control has the keys, the ring round the control alone (apart from
// the row's), which a reload of the rows leaves with that control. Space presses the control, Return on it opens no row, and Down from it moves the
// row on with the list taking the keys back.
TEST_F(ListKeysTest, RightAndLeftGoThroughTheRowsControls)
{
    rows.sizes = {6};
    rows.controls = [](const IndexPath& p) { return p.row % 2 == 0; };
    table = make();
    key(Qt::Key_Down);
    ASSERT_EQ(nameOf(table->currentRow()), "s0r0");
    auto* cell = dynamic_cast<KeyCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(table->controlsOfRow({0, 0}), (std::vector<QWidget*>{cell->sms, cell->phone, cell->toggle}));

    const auto focused = [] { return QApplication::focusWidget(); };
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), cell->sms);
    EXPECT_TRUE(drawnRow(table, {0, 0}).lit) << "a control of the current row has the keys";
    EXPECT_FALSE(drawnRow(table, {0, 0}).marked) << "the ring is the control's";
    EXPECT_TRUE(ringedAround(table, cell->sms));
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), cell->phone);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), cell->toggle);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), cell->toggle) << "the keys stay in the row";
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), cell->phone);
    key(Qt::Key_Space);
    EXPECT_EQ(rows.pressed, std::vector<QString>({QStringLiteral("电话 s0r0")}));
    key(Qt::Key_Return);
    EXPECT_TRUE(rows.selected.empty());
    // The rows load again (a page's answer) while 电话 has the keys: the row's new cell's 电话 has
    // them, not nobody.
    table->reloadData();
    processEvents();
    cell = dynamic_cast<KeyCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(focused(), cell->phone);
    EXPECT_TRUE(drawnRow(table, {0, 0}).lit);
    EXPECT_TRUE(ringedAround(table, cell->phone));
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), cell->sms);
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), table);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");

    key(Qt::Key_Right);
    ASSERT_EQ(focused(), cell->sms);
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), table);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r1");
    // A row without controls keeps the keys on Right.
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), table);
    EXPECT_TRUE(table->controlsOfRow({0, 1}).empty());
}

// Tab arriving at the list shows the first row in view; the keys given otherwise (a screen on
// top handing its list the keys) show no row until the first key. The row is drawn only while the
// list has the keys, and a click on a row leaves them in the field that had them.
TEST_F(ListKeysTest, TabShowsWhereTheKeysArriveAndAClickLeavesThemInTheField)
{
    rows.sizes = {30};
    // A window of its own, where Tab goes through every widget that takes it, in the order made.
    QWidget top;
    top.resize(320, 568);
    auto* field = new TextField(QRectF(0, 0, 320, 40), &top);
    TableView* list = make(&top, QRectF(0, 40, 320, 528));
    top.show();
    top.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &top; }));
    ASSERT_TRUE(wheel(list, 2));

    list->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_FALSE(list->currentRow().has_value());
    for (int r = 2; r < 8; ++r) EXPECT_FALSE(drawnRow(list, {0, r}).marked) << r;

    field->setFocus();
    const auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(top.windowHandle(), k, m);
        processEvents();
    };
    press(Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(nameOf(list->currentRow()), "s0r3");  // the first whose top shows at 120
    EXPECT_TRUE(drawnRow(list, {0, 3}).lit);
    EXPECT_TRUE(drawnRow(list, {0, 3}).marked);
    press(Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(nameOf(list->currentRow()), "s0r3");
    EXPECT_FALSE(drawnRow(list, {0, 3}).lit);
    EXPECT_FALSE(drawnRow(list, {0, 3}).marked);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(drawnRow(list, {0, 3}).marked);

    field->setFocus();
    click(list, (list->rectForRow({0, 6}).center() - list->contentOffset()).toPoint());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 6}}));
    EXPECT_FALSE(drawnRow(list, {0, 3}).marked);
}

// A click shows a tapped row: grey while held down, let go once it has opened what it opens. The
// keys' row and its ring hide at the press and stay hidden as the list's screen comes back and
// Return opens the row, until a key that moves the keys shows them on the row after the one
// clicked.
TEST_F(ListKeysTest, AClickShowsATappedRowAndNoneOfTheKeysMarks)
{
    rows.sizes = {20};
    table = make();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(drawnRow(table, {0, 1}).marked);
    const auto bare = [&](const char* when) {
        for (int r = 0; r < 12; ++r) {
            const Drawn d = drawnRow(table, {0, r});
            EXPECT_FALSE(d.lit || d.marked) << when << ": row " << r;
        }
    };
    const QPoint at = (table->rectForRow({0, 5}).center() - table->contentOffset()).toPoint();
    QTest::mousePress(table, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(drawnRow(table, {0, 5}).lit) << "held down";
    EXPECT_FALSE(drawnRow(table, {0, 1}).lit || drawnRow(table, {0, 1}).marked) << "the keys' row hid at the press";
    QTest::mouseRelease(table, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 5}}));
    bare("clicked");

    auto* cover = new View(QRectF(0, 0, 320, 568), app().window());  // the row's screen, then back
    cover->setBackgroundColor(Qt::white);
    cover->show();
    processEvents();
    delete cover;
    table->setFocus(Qt::OtherFocusReason);
    processEvents();
    bare("back");
    key(Qt::Key_Return);
    EXPECT_EQ(rows.selected, std::vector<IndexPath>({{0, 5}, {0, 5}}));
    bare("opened by Return");
    key(Qt::Key_Down);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r6");
    EXPECT_TRUE(drawnRow(table, {0, 6}).lit);
    EXPECT_TRUE(drawnRow(table, {0, 6}).marked);
}

// The rows changing take the current row with its record: told by the data source's key where it
// gives one (two clients may share a name), else by the texts the row shows. Rows added by
// insertRows move it with its row. A record gone, or one whose row never showed, is dropped, never
// swapped for the row that took its place; a list left without rows has none and takes Down
// without harm.
TEST_F(ListKeysTest, TheCurrentRowFollowsItsRecordOrIsDropped)
{
    const QStringList book = {QStringLiteral("陈明"), QStringLiteral("李娜"), QStringLiteral("王敏"), QStringLiteral("张伟"),
                              QStringLiteral("赵磊")};
    struct Case {
        const char* name;
        std::vector<QStringList> before;
        IndexPath current;
        std::function<void(KeyRows&, TableView&)> change;
        std::optional<IndexPath> after;
        bool keyed = false;
    };
    const auto reloadAs = [](std::vector<QStringList> texts) {
        return [texts](KeyRows& r, TableView& t) {
            r.texts = texts;
            r.ids = texts;
            r.sizes.clear();
            for (const QStringList& s : texts) r.sizes.push_back(int(s.size()));
            t.reloadData();
        };
    };
    const Case cases[] = {
        {"a client added before it", {book}, {0, 3},
         reloadAs({{QStringLiteral("白雪"), book[0], book[1], book[2], book[3], book[4]}}), IndexPath{0, 4}},
        {"a client before it gone", {book}, {0, 3}, reloadAs({{book[1], book[2], book[3], book[4]}}), IndexPath{0, 2}},
        {"its client gone: the one now in its place is another", {book}, {0, 3},
         reloadAs({{book[0], book[1], book[2], book[4]}}), std::nullopt},
        {"into another section", {book, {QStringLiteral("周杰")}}, {0, 3},
         reloadAs({{book[0], book[1], book[2]}, {book[3], QStringLiteral("周杰")}}), IndexPath{1, 0}},
        {"a shorter second section", {book, {QStringLiteral("周杰"), QStringLiteral("吴芳"), QStringLiteral("孙丽"),
                                             QStringLiteral("钱坤"), QStringLiteral("郑爽")}}, {1, 4},
         [](KeyRows& r, TableView& t) {
             r.texts[1] = QStringList{QStringLiteral("周杰"), QStringLiteral("吴芳")};
             r.sizes = {5, 2};
             t.reloadSections({1});
         },
         std::nullopt},
        {"a page appended", {book}, {0, 4},
         [](KeyRows& r, TableView& t) {
             r.texts[0] << QStringLiteral("周杰") << QStringLiteral("吴芳");
             r.sizes = {7};
             t.insertRows({{0, 5}, {0, 6}});
         },
         IndexPath{0, 4}},
        {"rows inserted above", {book}, {0, 3},
         [](KeyRows& r, TableView& t) {
             r.texts[0].prepend(QStringLiteral("白雪"));
             r.sizes = {6};
             t.insertRows({{0, 0}});
         },
         IndexPath{0, 4}},
        {"no rows left", {book}, {0, 3}, reloadAs({{}}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows.texts = c.before;
        rows.ids = c.before;
        rows.sizes.clear();
        for (const QStringList& s : c.before) rows.sizes.push_back(int(s.size()));
        rows.selected.clear();
        table = make();
        key(Qt::Key_Down);
        table->setCurrentRow(c.current);
        ASSERT_EQ(nameOf(table->currentRow()), nameOf(c.current));
        const QString record = c.before[size_t(c.current.section)][c.current.row];
        c.change(rows, *table);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(nameOf(table->currentRow()), nameOf(c.after));
        if (c.after) {
            EXPECT_EQ(rows.texts[size_t(c.after->section)][c.after->row], record);
            // Return opens it where it shows.
            key(Qt::Key_Return);
            ASSERT_FALSE(rows.selected.empty());
            EXPECT_EQ(nameOf(rows.selected.back()), nameOf(c.after));
            EXPECT_TRUE(drawnRow(table, *c.after).marked);
        } else {
            key(Qt::Key_Return);
            EXPECT_TRUE(rows.selected.empty()) << "Return opened a row the keys were never on";
            for (int r = 0; r < table->numberOfRowsInSection(0); ++r) EXPECT_FALSE(drawnRow(table, {0, r}).marked) << r;
        }
        delete table;
        table = nullptr;
    }

    // Two clients of one name: the data source's key tells them apart.
    rows.texts = {{QStringLiteral("王敏"), QStringLiteral("李娜"), QStringLiteral("王敏")}};
    rows.ids = {{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}};
    rows.sizes = {3};
    rows.keyed = true;
    table = make();
    key(Qt::Key_Down);
    table->setCurrentRow({0, 2});
    rows.texts = {{QStringLiteral("王敏"), QStringLiteral("李娜")}};
    rows.ids = {{QStringLiteral("c3"), QStringLiteral("c2")}};
    rows.sizes = {2};
    table->reloadData();
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
}

}  // namespace

namespace {

// What a list holds outside its rows (a section's footer, the list's own footer) is a stop in its
// place in the list, below the fold too: Tab makes it, scrolls it into view and gives it the keys,
// Return presses it, and Shift+Tab goes back exactly the way Tab came. A footer holding a control
// stays once made, the keys in it or not, while the list is turned away from it.
TEST_F(ListKeysTest, TabReachesTheControlsBelowTheRowsInTheirPlace)
{
    rows.sizes = {12, 12};  // 44 points each: the second section starts past the fold
    std::map<int, QPointer<Button>> made;
    rows.footer = [&](int s) -> QWidget* {
        auto* v = new View(QRectF(0, 0, 320, 60));
        auto* b = new Button(QRectF(20, 10, 280, 40), v);
        b->setTitle(QStringLiteral("提交%1").arg(s));
        b->addTarget([this, s] { rows.pressed.push_back(QStringLiteral("提交%1").arg(s)); });
        made[s] = b;
        return v;
    };
    std::unique_ptr<Button> before(new Button(QRectF(10, 2, 100, 36), app().window()));
    before->show();
    table = make(nullptr, QRectF(0, 40, 320, 528));
    auto* end = new View(QRectF(0, 0, 320, 60));
    auto* more = new Button(QRectF(20, 10, 280, 40), end);
    more->setTitle(QStringLiteral("更多"));
    table->setTableFooterView(end);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(table->footerViewForSection(1), nullptr) << "made only while it shows";
    before->setFocus(Qt::OtherFocusReason);

    const auto inView = [&](QWidget* w) {
        const QRect r(w->mapTo(app().window(), QPoint(0, 0)), w->size());
        return QRect(0, 40, 320, 528).contains(r);
    };
    const auto footerButton = [&](int s) -> QWidget* { return made.count(s) ? made[s].data() : nullptr; };
    struct Step {
        Qt::KeyboardModifiers modifiers;
        std::function<QWidget*()> expected;
        const char* name;
    };
    const std::vector<Step> steps = {
        {Qt::NoModifier, [&] { return table; }, "Tab: the list"},
        {Qt::NoModifier, [&] { return footerButton(0); }, "Tab: 提交0"},
        {Qt::NoModifier, [&] { return footerButton(1); }, "Tab: 提交1"},
        {Qt::NoModifier, [&] { return more; }, "Tab: 更多"},
        {Qt::NoModifier, [&] { return before.get(); }, "Tab: the button above, round again"},
        {Qt::ShiftModifier, [&] { return more; }, "Shift+Tab: 更多"},
        {Qt::ShiftModifier, [&] { return footerButton(1); }, "Shift+Tab: 提交1"},
        {Qt::ShiftModifier, [&] { return footerButton(0); }, "Shift+Tab: 提交0"},
        {Qt::ShiftModifier, [&] { return table; }, "Shift+Tab: the list"},
        {Qt::ShiftModifier, [&] { return before.get(); }, "Shift+Tab: the button above"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        key(Qt::Key_Tab, step.modifiers);
        QWidget* expected = step.expected();
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), expected);
        if (expected != before.get() && expected != table) {
            EXPECT_TRUE(inView(expected));
        }
    }

    // Return on a footer's button does what a click does; it keeps the keys as the list is turned
    // away from it, and Tab goes on from it.
    for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), footerButton(1));
    key(Qt::Key_Return);
    EXPECT_EQ(rows.pressed, std::vector<QString>({QStringLiteral("提交1")}));
    ASSERT_TRUE(wheel(table, -20));
    ASSERT_LT(table->contentOffset().y(), 1);
    EXPECT_EQ(QApplication::focusWidget(), footerButton(1));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), more);
    EXPECT_TRUE(inView(more));
    // Turned back to the top with the keys elsewhere, the footer is the one the keys found: Tab
    // comes to the same button again.
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), before.get());
    QWidget* found = footerButton(1);
    ASSERT_TRUE(wheel(table, -20));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(footerButton(1), found);
    for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), found);
    // Rows loading again make it anew.
    const QPointer<QWidget> old = found;
    table->reloadData();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(old.isNull());
}

// A row that a control fills (a strip of pictures, the page shown) has one ring, the row's: the
// row and its control are one stop of Tab and of Shift+Tab, the control, from which Down goes on
// through the rows as from the list.
TEST_F(ListKeysTest, ARowAControlFillsIsOneStopWithIt)
{
    rows.sizes = {6};
    rows.controls = [](const IndexPath& p) { return p.row == 0; };
    std::unique_ptr<Button> before(new Button(QRectF(10, 2, 100, 36), app().window()));
    before->show();
    std::unique_ptr<Button> after(new Button(QRectF(10, 530, 100, 36), app().window()));
    after->show();
    table = make(nullptr, QRectF(0, 40, 320, 480));
    auto* cell = dynamic_cast<KeyCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The first row becomes a page of pictures: one button over the whole row.
    cell->showControls(false);
    auto* page = new Button(QRectF(0, 0, cell->width(), cell->height()), cell->contentView());
    page->setTitle(QStringLiteral("图片 1/3"));
    page->show();
    processEvents();
    before->setFocus(Qt::OtherFocusReason);
    const auto focused = [] { return QApplication::focusWidget(); };

    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), page) << "Tab into the list lands on the row's page itself";
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), after.get()) << "and goes on out of the list, not to the same ring again";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), page) << "Shift+Tab comes back to the page";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), before.get()) << "and on before the list, not to its row";

    // From the page, Down goes through the rows; back up on the filled row, Tab leaves the list.
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), page);
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), table);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r1");
    key(Qt::Key_Up);
    EXPECT_EQ(nameOf(table->currentRow()), "s0r0");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), after.get());
    // A row whose controls fill only part of it keeps its own stop and theirs.
    key(Qt::Key_Tab);
    table->setCurrentRow({0, 2});
    table->setFocus(Qt::OtherFocusReason);
    cell = dynamic_cast<KeyCell*>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    cell->showControls(true);
    processEvents();
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), cell->sms);
}

// The side index's letter with the keys is marked as plainly as the ring: its mark stands 3:1 or
// more off the index as it is drawn without the keys, and the letter reads on it.
TEST_F(ListKeysTest, TheLetterWithTheKeysIsMarkedAt3To1)
{
    struct Indexed : KeyRows {
        QStringList sectionIndexTitlesForTableView(TableView&) override { return {"A", "B", "C", "D"}; }
    };
    auto indexed = std::make_shared<Indexed>();
    indexed->sizes = {5, 5, 5, 5};
    rowsHeld = indexed;
    table = make();
    QWidget* index = table->sectionIndexView();
    ASSERT_TRUE(index);
    const QRect letter = table->rectForSectionIndexTitle(1).toAlignedRect().translated(-index->pos());
    // As the list shows the index (its own fill is see-through).
    const auto grab = [&] { return table->grab(index->geometry()).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage without = grab();
    index->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    processEvents();
    const QImage with = grab();
    // The mark: what changed in the letter's place, beside the ring's bands along the index's
    // sides, standing 3:1 or more off the index as drawn without the keys; the letter's own ink
    // stays as it was.
    const QRect middle(5, letter.top(), index->width() - 10, letter.height());
    int mark = 0, inkChanged = 0;
    const QRgb page = without.pixel(middle.left(), 8);  // above the titles, which stand centred
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb was = without.pixel(x, y), now = with.pixel(x, y);
            const bool ink = rules::contrastRatio(was, page) >= 3;
            if (ink && now != was) ++inkChanged;
            if (!ink && now != was && rules::contrastRatio(now, page) >= 3) ++mark;
        }
    EXPECT_GE(mark, 2 * 2 * middle.width()) << "a bar above the letter and one below, 2 points each";
    EXPECT_EQ(inkChanged, 0) << "the letter reads as without the keys";
    // A letter the keys are not on carries no mark.
    const QRect other = table->rectForSectionIndexTitle(3).toAlignedRect().translated(-index->pos()).adjusted(5, 0, -5, 0);
    EXPECT_EQ(with.copy(other), without.copy(other));
}

}  // namespace
