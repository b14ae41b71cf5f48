// The rich controls driven with real mouse events: segmented control, range slider, switch, page
// control with a paging scroll view, picker and date picker, and the search bar.
#include "Gestures.h"
#include "harness/AppFixture.h"
#include "harness/Fades.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "platform/lists/DatePicker.h"
#include "platform/views/PageControl.h"
#include "platform/lists/PickerView.h"
#include "platform/views/RangeSlider.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/SearchBar.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/AlertView.h"
#include "platform/views/Overlay.h"
#include "platform/views/Animation.h"
#include "platform/views/View.h"
#include "platform/views/TextField.h"
#include "platform/views/ProgressHUD.h"
#include "platform/core/TypedNumber.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

using namespace platform;
using namespace qorvtest;

namespace {

class ControlsTest : public AppFixture {
protected:
    template <class W>
    W* place(W* w)
    {
        w->setParent(app().window());
        w->show();
        return w;
    }
    // A budget slider from 0 to 500 by steps of 10, its handles at 50 and 120, at least 10 apart.
    RangeSlider* budgetSlider()
    {
        auto* slider = place(new RangeSlider(QRectF(10, 100, 300, 34)));
        slider->setMinimumValue(0);
        slider->setMaximumValue(500);
        slider->setMinimumRange(10);
        slider->setStepValue(10);
        slider->setStepValueContinuously(true);
        slider->setLowerValue(50, 120, false);
        return slider;
    }
};

TEST_F(ControlsTest, SegmentedControlSelectsOnTapAndSlidesItsIndicator)
{
    auto* seg = place(new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐")}));
    seg->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
    seg->setSelectionIndicatorColor(Qt::white);
    seg->sizeToFit();
    seg->move(80, 30);
    int changed = 0;
    seg->addTarget([&] { ++changed; });
    EXPECT_EQ(seg->selectedSegmentIndex(), 0);
    EXPECT_EQ(seg->selectionIndicatorFrame(), seg->rectForSegment(0));

    click(seg, seg->rectForSegment(1).center().toPoint());
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(seg->selectionIndicatorFrame(), seg->rectForSegment(1));

    // The selected segment again, or a press that leaves its segment: nothing.
    click(seg, seg->rectForSegment(1).center().toPoint());
    QTest::mousePress(seg, Qt::LeftButton, {}, seg->rectForSegment(0).center().toPoint());
    QTest::mouseRelease(seg, Qt::LeftButton, {}, seg->rectForSegment(1).center().toPoint());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);

    // From code: no value change.
    seg->setSelectedSegmentIndex(0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(seg->selectionIndicatorFrame(), seg->rectForSegment(0));
}

TEST_F(ControlsTest, RangeSliderKeepsStepsAndDistanceWhileDragged)
{
    auto* slider = budgetSlider();
    EXPECT_EQ(slider->lowerValue(), 50);
    EXPECT_EQ(slider->upperValue(), 120);
    int changed = 0;
    slider->addTarget([&] { ++changed; });

    struct Case {
        const char* name;
        bool lower;
        double toValue;
        double lowerAfter, upperAfter;
    };
    const std::vector<Case> cases = {
        {"lower moves right onto a step", true, 83, 80, 120},
        {"lower stops ten short of upper", true, 400, 110, 120},
        {"upper moves right", false, 257, 110, 260},
        {"upper stops ten above lower", false, 0, 110, 120},
        {"lower to the minimum", true, -50, 0, 120},
    };
    auto xFor = [&](double v) {
        const double inset = 17;  // half the handle, and the room its ring takes
        return int(std::lround(inset + v / 500.0 * (300 - 2 * inset)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = changed;
        const QPoint from = (c.lower ? slider->lowerCenter() : slider->upperCenter()).toPoint();
        drag(slider, from, QPoint(xFor(c.toValue), from.y()), 6);
        EXPECT_EQ(slider->lowerValue(), c.lowerAfter);
        EXPECT_EQ(slider->upperValue(), c.upperAfter);
        EXPECT_GT(changed, before);
        EXPECT_EQ(std::fmod(slider->lowerValue(), 10.0), 0);
        EXPECT_GE(slider->upperValue() - slider->lowerValue(), 10);
    }
    // The handles follow the values.
    EXPECT_NEAR(slider->lowerCenter().x(), xFor(0), 1);
    EXPECT_NEAR(slider->upperCenter().x(), xFor(120), 1);
}

// Each handle is a stop of its own, lower then upper; the keys move it as a drag does (the same
// steps, the same distance kept, value-changed sent), and a press on a handle still drags it.
TEST_F(ControlsTest, RangeSliderHandlesTakeTheKeys)
{
    QWidget* window = app().window();
    auto* slider = budgetSlider();
    int changed = 0;
    slider->addTarget([&] { ++changed; });
    window->activateWindow();
    processEvents();
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();

    QTest::keyClick(window, Qt::Key_Tab);
    QWidget* lower = QApplication::focusWidget();
    ASSERT_NE(lower, nullptr);
    ASSERT_TRUE(slider->isAncestorOf(lower));
    QTest::keyClick(lower, Qt::Key_Tab);
    QWidget* upper = QApplication::focusWidget();
    ASSERT_TRUE(slider->isAncestorOf(upper));
    ASSERT_NE(upper, lower);
    QTest::keyClick(upper, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), lower);

    struct Case {
        const char* name;
        bool onLower;
        Qt::Key key;
        double lowerAfter, upperAfter;
    };
    const std::vector<Case> cases = {
        {"Right: one step up", true, Qt::Key_Right, 60, 120},
        {"Left: one step down", true, Qt::Key_Left, 50, 120},
        {"Page Up: ten steps up, stopped short of upper", true, Qt::Key_PageUp, 110, 120},
        {"Home: to the minimum", true, Qt::Key_Home, 0, 120},
        {"End on lower: stopped short of upper", true, Qt::Key_End, 110, 120},
        {"End on upper: to the maximum", false, Qt::Key_End, 110, 500},
        {"Page Down on upper", false, Qt::Key_PageDown, 110, 400},
        {"Home on upper: stopped above lower", false, Qt::Key_Home, 110, 120},
        {"Left on upper at lower: stays", false, Qt::Key_Left, 110, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* stop = c.onLower ? lower : upper;
        stop->setFocus(Qt::TabFocusReason);
        const int before = changed;
        const double was = c.onLower ? slider->lowerValue() : slider->upperValue();
        QTest::keyClick(stop, c.key);
        EXPECT_EQ(slider->lowerValue(), c.lowerAfter);
        EXPECT_EQ(slider->upperValue(), c.upperAfter);
        const double now = c.onLower ? slider->lowerValue() : slider->upperValue();
        EXPECT_EQ(changed > before, now != was);
        // The stop rides on its handle.
        const QPointF centre = c.onLower ? slider->lowerCenter() : slider->upperCenter();
        EXPECT_NEAR(QRectF(stop->geometry()).center().x(), centre.x(), 1);
        // With the handles close together, the one with the keys lies over the other: its ring
        // is not drawn under the other's stop.
        EXPECT_EQ(slider->childAt(stop->geometry().center()), stop);
    }
    // A press on a handle's stop drags the handle, and gives it no keys.
    slider->setFocus(Qt::OtherFocusReason);
    slider->clearFocus();
    const QPoint from = slider->lowerCenter().toPoint();
    drag(slider, from, from - QPoint(100, 0), 6);
    EXPECT_LT(slider->lowerValue(), 110);
    EXPECT_FALSE(lower->hasFocus());
}

TEST_F(ControlsTest, SwitchFlipsOnTapOnly)
{
    auto* sw = place(new Switch(QRectF(20, 20, 51, 31)));
    int changed = 0;
    sw->addTarget([&] { ++changed; });
    click(sw, {25, 15});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changed, 1);
    sw->setOn(false);
    EXPECT_EQ(changed, 1);
    sw->setEnabled(false);
    click(sw, {25, 15});
    EXPECT_FALSE(sw->isOn());
}

// Only the left button is a finger: a right or middle click or drag changes no control (a right
// click on "未推荐" switched the book).
TEST_F(ControlsTest, RightAndMiddleClicksChangeNoControl)
{
    auto* seg = place(new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐")}));
    seg->sizeToFit();
    seg->move(80, 20);
    auto* sw = place(new Switch(QRectF(20, 70, 51, 31)));
    auto* dots = place(new PageControl(QRectF(60, 120, 200, 20)));
    dots->setNumberOfPages(3);
    auto* slider = place(new RangeSlider(QRectF(10, 160, 300, 34)));
    slider->setMinimumValue(0);
    slider->setMaximumValue(500);
    slider->setLowerValue(50, 400, false);
    auto* tapped = place(new View(QRectF(20, 220, 280, 60)));
    int taps = 0;
    new TapGestureRecognizer(tapped, [&](TapGestureRecognizer&) { ++taps; });

    struct Control {
        const char* name;
        std::function<void(Qt::MouseButton)> use;
        std::function<double()> state;
    };
    const std::vector<Control> controls = {
        {"segmented control", [&](Qt::MouseButton b) { tapAt(seg, seg->rectForSegment(1).center().toPoint(), b); },
         [&] { return double(seg->selectedSegmentIndex()); }},
        {"switch", [&](Qt::MouseButton b) { tap(sw, b); }, [&] { return double(sw->isOn()); }},
        {"page dots", [&](Qt::MouseButton b) { tapAt(dots, {190, 10}, b); },
         [&] { return double(dots->currentPage()); }},
        {"range slider",
         [&](Qt::MouseButton b) {
             const QPoint from = slider->lowerCenter().toPoint();
             drag(slider, from, from + QPoint(60, 0), 6, false, b);
         },
         [&] { return slider->lowerValue(); }},
        {"tap gesture", [&](Qt::MouseButton b) { tap(tapped, b); }, [&] { return double(taps); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const double before = c.state();
        for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
            c.use(other);
            EXPECT_EQ(c.state(), before) << (other == Qt::RightButton ? "right" : "middle");
        }
        c.use(Qt::LeftButton);
        EXPECT_NE(c.state(), before) << "the left button acts";
    }
}

TEST_F(ControlsTest, PagingScrollViewSettlesOnPagesAndDrivesThePageControl)
{
    auto* sv = place(new ScrollView(QRectF(0, 0, 320, 150)));
    sv->setPagingEnabled(true);
    sv->setDirectionalLockEnabled(true);
    sv->setContentSize(QSizeF(320 * 4, 150));
    auto* dots = place(new PageControl(QRectF(0, 150, 320, 20)));
    dots->setNumberOfPages(4);
    int decelerated = 0;
    QObject::connect(sv, &ScrollView::didEndDecelerating, [&] {
        ++decelerated;
        dots->setCurrentPage(int(sv->contentOffset().x() / 320));
    });

    struct Case {
        const char* name;
        int dx, dy;
        bool fling;
        qreal pageAfter;
    };
    const std::vector<Case> cases = {
        {"a short slow drag falls back", -100, 0, false, 0},
        {"past half way goes on", -200, 0, false, 1},
        {"a short fling goes on", -60, 0, true, 2},
        {"a diagonal drag keeps to its axis", -200, 60, false, 3},
        {"no page after the last", -200, 0, true, 3},
        {"a fling back", 80, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(sv, {200, 75}, {200 + c.dx, 75 + c.dy}, 6, c.fling);
        EXPECT_EQ(sv->contentOffset(), QPointF(c.pageAfter * 320, 0));
        EXPECT_EQ(dots->currentPage(), int(c.pageAfter));
    }
    EXPECT_GE(decelerated, 5);

    // Taps on the dots move one page either way.
    int changed = 0;
    dots->addTarget([&] { ++changed; });
    click(dots, {300, 10});
    EXPECT_EQ(dots->currentPage(), 3);
    click(dots, {20, 10});
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(changed, 2);

    // Animated offset arrives (instant in tests) and reports its end.
    sv->setContentOffset(QPointF(320, 0), true);
    EXPECT_EQ(sv->contentOffset(), QPointF(320, 0));
}

class Fruits : public PickerViewDataSource, public PickerViewDelegate {
public:
    QStringList rows{"apple", "pear", "plum", "fig", "kiwi"};
    std::vector<std::pair<int, int>> chosen;
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return int(rows.size()); }
    QString titleForRow(PickerView&, int row, int) override { return rows[row]; }
    void didSelectRow(PickerView&, int row, int c) override { chosen.emplace_back(row, c); }
};

TEST_F(ControlsTest, PickerChoosesByTapAndDrag)
{
    Fruits fruits;
    auto* picker = place(new PickerView(QRectF(0, 300, 320, 216)));
    picker->setDataSource(&fruits);
    picker->setDelegate(&fruits);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    click(picker, picker->rectForRow(2, 0).center().toPoint());
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    drag(picker, {160, 108}, {160, 108 - 32}, 4);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    drag(picker, {160, 108}, {160, 108 + 500}, 4);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(fruits.chosen, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {0, 0}}));
    picker->selectRow(4, 0);
    EXPECT_EQ(fruits.chosen.size(), 3u);
}

// However the wheel is turned, the row in its band is its selected row, resting whole in the band
// (a grab of the band matches a wheel set to that row), and the delegate has heard of it. A fling
// runs on past where the pointer let go and settles on a row too.
TEST_F(ControlsTest, PickerBandShowsTheSelectedRowHoweverItIsTurned)
{
    Fruits fruits;
    fruits.rows = {"apple", "pear", "plum", "fig", "kiwi", "lime", "date", "peach", "melon", "grape", "cherry", "lemon",
                   "mango", "guava", "papaya", "quince"};
    auto* picker = place(new PickerView(QRectF(0, 300, 320, 216)));
    auto* still = place(new PickerView(QRectF(0, 40, 320, 216)));
    for (PickerView* p : {picker, still}) {
        p->setDataSource(&fruits);
        p->setDelegate(&fruits);
    }
    const auto bandAsAtRest = [&]() -> ::testing::AssertionResult {
        const int row = picker->selectedRowInComponent(0);
        still->selectRow(row, 0);
        // The column with the keys shows a tint in its band: the still wheel takes them for its grab.
        const bool focus = picker->hasFocus();
        const QRect band = picker->bandRect(0).toRect();
        const QImage seen = picker->grab(band).toImage();
        if (focus) still->setFocus();
        const QImage rest = still->grab(band).toImage();
        if (focus) picker->setFocus();
        if (seen != rest) return ::testing::AssertionFailure() << "the band does not show " << fruits.rows[row].toStdString();
        if (fruits.chosen.empty() || fruits.chosen.back().first != row)
            return ::testing::AssertionFailure() << "the delegate was not told of " << fruits.rows[row].toStdString();
        return ::testing::AssertionSuccess();
    };
    picker->selectRow(8, 0);
    fruits.chosen = {{8, 0}};
    struct Turn {
        const char* name;
        std::function<void()> turn;
        int row;  // where it lands; -1: a fling, further than the pointer went
    };
    const std::vector<Turn> turns = {
        {"a wheel notch toward the person", [&] { wheel(picker, 1); }, 9},
        {"two notches away", [&] { wheel(picker, -2); }, 7},
        {"a drag up a row and a third", [&] { drag(picker, {160, 150}, {160, 150 - 43}); }, 8},
        {"a drag down most of a row", [&] { drag(picker, {160, 60}, {160, 60 + 22}); }, 7},
        {"a click on the row above", [&] { click(picker, picker->rectForRow(6, 0).center().toPoint()); }, 6},
        {"Down with the keys the click gave", [&] { key(Qt::Key_Down); }, 7},
        {"a fling up three rows", [&] { drag(picker, {160, 200}, {160, 200 - 96}, 8, true); }, -1},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        const int before = picker->selectedRowInComponent(0);
        t.turn();
        EXPECT_FALSE(picker->isTurning());
        if (t.row >= 0) EXPECT_EQ(picker->selectedRowInComponent(0), t.row);
        else EXPECT_GT(picker->selectedRowInComponent(0), before + 3);
        EXPECT_TRUE(bandAsAtRest());
    }
}

TEST_F(ControlsTest, DatePickerHoldsToItsMinimumDate)
{
    auto* dp = place(new DatePicker(QRectF(0, 300, 320, 216)));
    const QDateTime min(QDate(2026, 12, 13), QTime(9, 30));
    dp->setMinimumDate(min);
    dp->setDate(QDateTime(QDate(2027, 1, 31), QTime(10, 0)));
    int changed = 0;
    dp->addTarget([&] { ++changed; });
    PickerView* picker = dp->pickerView();
    const int yearCol = dp->componentFor(DatePicker::Column::Year);
    const int monthCol = dp->componentFor(DatePicker::Column::Month);
    ASSERT_GE(yearCol, 0);

    // February has no 31st: the day becomes the 28th.
    click(picker, picker->rectForRow(1, monthCol).center().toPoint());
    EXPECT_EQ(dp->date(), QDateTime(QDate(2027, 2, 28), QTime(10, 0)));
    // A year before the minimum springs back to it.
    click(picker, picker->rectForRow(0, yearCol).center().toPoint());
    EXPECT_EQ(dp->date(), min);
    EXPECT_EQ(changed, 2);

    dp->setDatePickerMode(DatePicker::Mode::Time);
    EXPECT_EQ(dp->componentFor(DatePicker::Column::Year), -1);
    EXPECT_EQ(picker->numberOfComponents(), 2);
}

class SearchLog : public SearchBarDelegate {
public:
    std::vector<QString> events;
    void searchBarTextDidBeginEditing(SearchBar&) override { events.push_back("begin"); }
    void searchBarTextDidChange(SearchBar&, const QString& t) override { events.push_back("change:" + t); }
    void searchBarSearchButtonClicked(SearchBar& b) override { events.push_back("search:" + b.text()); }
    // A tap on a button leaves the keyboard focus where it was: the lists end the search here.
    void searchBarCancelButtonClicked(SearchBar& b) override
    {
        events.push_back("cancel");
        b.resignFirstResponder();
    }
};

TEST_F(ControlsTest, SearchBarReportsSearchAndCancel)
{
    SearchLog log;
    auto* bar = place(new SearchBar(QRectF(0, 62, 320, 44)));
    bar->setPlaceholder(QStringLiteral("输入电话、姓名进行搜索"));
    bar->setDelegate(&log);
    bar->setShowsCancelButton(true);
    bar->cancelButton()->setTitleColor(rgb(255, 80, 80));
    processEvents();
    TextField* field = findTextField(QStringLiteral("输入电话、姓名进行搜索"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(tap(field));
    typeInto(field, QStringLiteral("13"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(tapButton(QStringLiteral("取消")));
    bar->setText(QString());

    ASSERT_GE(log.events.size(), 4u);
    EXPECT_EQ(log.events.front(), "begin");
    EXPECT_EQ(log.events.back(), "cancel");
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "change:13"), log.events.end());
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "search:13"), log.events.end());
    EXPECT_EQ(std::find(log.events.begin(), log.events.end(), "change:"), log.events.end());
}

}  // namespace

namespace {

class AlertTest : public AppFixture {};

// However long a server's title or message, the alert fits the window and its buttons stay on
// screen where a click reaches them; only the text scrolls.
TEST_F(AlertTest, LongTextsScrollAndTheButtonsStayOnScreen)
{
    struct Case {
        const char* name;
        QString title, message;
        QStringList others;
        bool scrolls;
    };
    const std::vector<Case> cases = {
        {"short", "提示", "用户名或密码错误", {}, false},
        {"long message", "提示", QString(3000, QChar(0x5bc6)), {}, true},
        {"long title and two buttons", QString(800, u'a') + " " + QString(800, u'b'), "x", {"确定"}, true},
        {"long message, three buttons", "", QString(5000, u'w'), {"一", "二"}, true},
    };
    QWidget* window = app().window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool tapped = false;
        auto alert = AlertView::create(c.title, c.message, nullptr, QStringLiteral("取消"), c.others);
        alert->onClick = [&tapped](int) { tapped = true; };
        alert->show();
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(alert->widget());
        auto* text = alert->widget()->findChild<QScrollArea*>(QStringLiteral("alertText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->verticalScrollBar()->maximum() > 0, c.scrolls);
        {
            // The text sits on the alert's light box, not on a dark hole the scroll area leaves.
            const QImage shot = window->grab().toImage();
            const QPoint margin = text->mapTo(window, QPoint(4, text->height() / 2));
            EXPECT_GT(shot.pixelColor(margin).lightness(), 200);
        }
        for (int i = 0; i < int(c.others.size()) + 1; ++i) {
            auto* b = findButtonWithTag(i, alert->widget());
            ASSERT_TRUE(b);
            const QRect inWindow(b->mapTo(window, QPoint(0, 0)), b->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << i;
        }
        // A click where the cancel button shows lands on it.
        auto* cancel = findButtonWithTag(0, alert->widget());
        const QPoint at = cancel->mapTo(window, cancel->rect().center());
        QWidget* hit = window->childAt(at);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit == cancel || cancel->isAncestorOf(hit));
        ASSERT_TRUE(tap(cancel));
        EXPECT_TRUE(tapped);
        EXPECT_FALSE(alert->isVisible());
    }
}

}  // namespace

namespace {

class AnimationTest : public AppFixture {
protected:
    void TearDown() override
    {
        Animation::setInstant(true);
        AppFixture::TearDown();
    }
};

// In the app, animations move frames and alphas over their duration along their curve.
TEST_F(AnimationTest, FramesAndAlphasMoveOverTheDurationAlongTheCurve)
{
    Animation::setInstant(false);
    auto* v = new View(QRectF(0, 0, 100, 50), app().window());
    v->show();
    int finished = 0;
    Animation::animate(
        0.4,
        [v] {
            v->setFrame(200, 100, 100, 50);
            v->setAlpha(0);
        },
        [&finished](bool) { ++finished; }, Animation::Curve::Linear);
    EXPECT_EQ(v->geometry(), QRect(0, 0, 100, 50));  // it starts where it was
    clock().advance(200);
    EXPECT_NEAR(v->x(), 100, 9);  // halfway, within a frame
    EXPECT_NEAR(v->y(), 50, 5);
    EXPECT_NEAR(v->alpha(), 0.5, 0.05);
    EXPECT_EQ(finished, 0);
    clock().advance(250);
    EXPECT_EQ(v->geometry(), QRect(200, 100, 100, 50));
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(finished, 1);

    // Ease in and out: slow at first, past the middle at three quarters of the time.
    Animation::animate(0.4, [v] { v->setFrame(0, 100, 100, 50); });
    clock().advance(50);
    EXPECT_GT(v->x(), 180);
    clock().advance(250);
    EXPECT_LT(v->x(), 40);
    clock().advance(200);
    EXPECT_EQ(v->x(), 0);
    EXPECT_EQ(Animation::runningCount(), 0);
}

TEST_F(AnimationTest, ANewerAnimationTakesTheViewOverFromWhereItStands)
{
    Animation::setInstant(false);
    auto* v = new View(QRectF(0, 0, 100, 50), app().window());
    v->show();
    Animation::animate(0.4, [v] { v->setFrame(200, 0, 100, 50); }, {}, Animation::Curve::Linear);
    clock().advance(200);
    const int mid = v->x();
    Animation::animate(0.4, [v] { v->setFrame(0, 0, 100, 50); }, {}, Animation::Curve::Linear);
    EXPECT_EQ(v->x(), mid);
    clock().advance(500);
    EXPECT_EQ(v->x(), 0);  // the older one no longer pulls it back

    double last = -1;
    Animation::animateValue(0.2, [&last](double t) { last = t; }, {}, Animation::Curve::Linear);
    EXPECT_EQ(last, 0);
    clock().advance(100);
    EXPECT_NEAR(last, 0.5, 0.1);
    clock().advance(150);
    EXPECT_EQ(last, 1);
}

}  // namespace

namespace {

class PadFieldTest : public AppFixture {
protected:
    // A field of the window with the focus from a tap, as a person gives it.
    TextField* padField(TextField::Keyboard keyboard, const QString& initial = QString())
    {
        auto* field = new TextField(QRectF(10, 10, 200, 30), app().window());
        field->setKeyboardType(keyboard);
        field->setText(initial);
        field->show();
        EXPECT_TRUE(tap(field));
        return field;
    }
};

// A field whose keyboard is a pad, or that holds a telephone number, takes the number in what is
// typed or pasted: the pad's keys, full-width digits as the same digits, the ideographic full
// stop between digits as the point. A paste that holds two numbers, or whose number is unclear, is
// refused whole with a message, never joined into another number; a key is kept as typed, for the
// screen to judge.
// Whether a comma groups thousands depends on the desktop's locale: NumberRulesTest (calculator)
// holds those.
TEST_F(PadFieldTest, PadFieldsTakeTheNumberInWhatIsTypedOrPasted)
{
    using K = TextField::Keyboard;
    constexpr auto phone = TextField::ContentType::TelephoneNumber;
    constexpr auto none = TextField::ContentType::Unspecified;
    struct Case {
        K keyboard;
        TextField::ContentType content;
        const char* initial;
        const char* typed;
        const char* pasted;
        const char* result;
        bool refused;  // the indicator says why
    } cases[] = {
        {K::NumberPad, none, "", "1a3.8-", "", "138", false},
        {K::NumberPad, none, "", "", "138 0000 1234", "13800001234", false},
        {K::NumberPad, none, "", "", "6222-0000", "62220000", false},  // the dash of a pasted number goes
        {K::NumberPad, none, "", "１３８", "", "138", false},
        // Only a phone loses its country code; on a card number the same digits are its own.
        {K::NumberPad, none, "", "", "电话：００８６ １３８ ００１３ ８０００", "008613800138000", false},
        {K::NumberPad, phone, "", "", "电话：００８６ １３８ ００１３ ８０００", "13800138000", false},
        {K::NumberPad, phone, "", "", "+86 138 0013 8000", "13800138000", false},
        {K::NumberPad, none, "", "", "138x0013", "", true},
        {K::PhonePad, none, "", "", "0086 138-0013-8000", "13800138000", false},
        // Brackets, a slash or a line end between runs of digits stand between two numbers.
        {K::PhonePad, none, "", "", "+86 (138) 0013 8000", "", true},
        {K::PhonePad, none, "", "", "(138) 0013 8000", "", true},
        {K::PhonePad, none, "", "", "138 0013 8000\n139 0000 0000", "", true},
        {K::PhonePad, none, "", "", "+86 138-1234-0003", "13812340003", false},
        {K::PhonePad, none, "", "", "138 0013 8000 或 139 0000 0000", "", true},
        // In a phone or card number a dash of any kind only separates digits.
        {K::PhonePad, none, "", "", "138—1234—0003", "13812340003", false},
        {K::NumberPad, none, "", "", "－6222", "6222", false},
        // A telephone number on the full keyboard takes a number pad's digits.
        {K::Default, phone, "", "138a ", "", "138", false},
        {K::Default, phone, "", "", "+86 138 1234 0003", "13812340003", false},
        // A minus, or a sign like it, directly before a decimal number makes it unclear; a plus
        // goes, and so does a dash or hyphen with words around it. The pad has no minus key.
        {K::DecimalPad, none, "", "", "-3", "", true},
        {K::DecimalPad, none, "", "", "价格：−3.5 元", "", true},
        {K::DecimalPad, none, "", "", "温度 - 3", "", true},
        {K::DecimalPad, none, "", "", "±3", "", true},
        {K::DecimalPad, none, "", "", "+3.5", "3.5", false},
        {K::NumberPad, none, "", "", "工行-6222 0202", "62220202", false},
        {K::DecimalPad, none, "", "-3", "", "3", false},
        // The ideographic full stop is the point where a point is typed, and a sentence's end
        // elsewhere.
        {K::DecimalPad, none, "", "１２。５", "", "12.5", false},
        {K::DecimalPad, none, "", "", "１２。５", "12.5", false},
        {K::DecimalPad, none, "", "", "12｡5", "12.5", false},
        {K::NumberPad, none, "", "", "138。", "138", false},
        // The separators stay as typed, a second point too, for the screen to judge; a letter is
        // refused.
        {K::DecimalPad, none, "", "12,5.x5", "", "12,5.5", false},
        {K::DecimalPad, none, "", "１２．５", "", "12.5", false},
        {K::DecimalPad, none, "1.2", ",", "", "1.2,", false},
        {K::DecimalPad, none, "", "", "12,5", "12,5", false},
        {K::DecimalPad, none, "", "", " 3.25\n", "3.25", false},
        {K::DecimalPad, none, "", "", "约 1 234.5 万元", "1234.5", false},
        // A sentence's comma joins no digits: the full-width one never, the ASCII one among words
        // only before a group of three.
        {K::DecimalPad, none, "", "", "约 1 234,5 万元", "", true},
        {K::DecimalPad, none, "", "", "约 1,234 万元", "1,234", false},
        {K::DecimalPad, none, "", "", "１２，５", "", true},
        {K::DecimalPad, none, "12", "，5", "", "12,5", false},
        {K::DecimalPad, none, "1.2", "", "3,5", "1.2", true},
        {K::DecimalPad, none, "", "", "3.5.1", "", true},
        {K::DecimalPad, none, "", "", "12x5", "", true},
        {K::DecimalPad, none, "", "", "100-200", "", true},
        // A blank typed after a digit stays as typed, for the screen to read as it reads the same
        // text pasted; pasted, a blank joins only a group of three. One typed first goes.
        {K::DecimalPad, none, "", "1 500", "", "1 500", false},
        {K::DecimalPad, none, "", "150 30", "", "150 30", false},
        {K::DecimalPad, none, "", " 15", "", "15", false},
        {K::DecimalPad, none, "", "", "150 30", "", true},
        {K::DecimalPad, none, "", "", "1 500", "1500", false},
        {K::DecimalPad, none, "", "", "89.5m2", "89.5", false},
        // Text fields keep what is typed, full-width forms included.
        {K::Default, none, "", "a1 ", "b", "a1 b", false},
        {K::Default, none, "", "", "１２，５", "１２，５", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.initial) + "|" + c.typed + "|" + c.pasted);
        ProgressHUD::reset();
        TextField* field = padField(c.keyboard, QString::fromUtf8(c.initial));
        field->setTextContentType(c.content);
        typeKeys(QString::fromUtf8(c.typed));
        if (*c.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(field->text(), QString::fromUtf8(c.result));
        EXPECT_EQ(!hudStatus().isEmpty(), c.refused) << hudStatus().toStdString();
        delete field;
    }
}

// A field that takes no typing (read-only, disabled, or taking no touches, itself or in the view
// around it) is never edited, so it shows no clear button: it draws as the same field without one,
// and a click where the button stood changes nothing. Open again, it shows the button beside its
// text, and a click on it empties the field, as the line edit's own button does.
TEST_F(ControlsTest, AFieldThatTakesNoTypingShowsNoClearButton)
{
    struct Lock {
        const char* what;
        std::function<void(TextField*, View*, bool locked)> set;
    };
    const Lock locks[] = {
        {"read-only", [](TextField* f, View*, bool locked) { f->setReadOnly(locked); }},
        {"disabled", [](TextField* f, View*, bool locked) { f->setEnabled(!locked); }},
        {"no touches", [](TextField* f, View*, bool locked) { setUserInteractionEnabled(f, !locked); }},
        {"in a view without touches", [](TextField*, View* v, bool locked) { v->setUserInteractionEnabled(!locked); }},
        {"in a disabled view", [](TextField*, View* v, bool locked) { v->setEnabled(!locked); }},
    };
    const QString number = QStringLiteral("13800138000");
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.what);
        auto* host = new View(QRectF(0, 0, 320, 100), app().window());
        host->setBackgroundColor(Qt::white);
        host->show();
        // The field, and its twin made without a clear button, each as the screens make them.
        auto* field = new TextField(QRectF(10, 10, 200, 30), host);
        auto* plain = new TextField(QRectF(10, 50, 200, 30), host);
        field->setClearButtonAlways(true);
        for (TextField* f : {field, plain}) {
            f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            f->setText(number);
            f->show();
        }
        const auto drawn = [&](TextField* f) {
            EXPECT_TRUE(waitForFieldFades(host));
            return f->grab().toImage();
        };
        const QPoint button = clearButtonPoint(field);
        ASSERT_NE(drawn(field), drawn(plain)) << "an open field shows its button";

        lock.set(field, host, true);
        lock.set(plain, host, true);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(drawn(field), drawn(plain));
        tapAt(field, button);
        EXPECT_EQ(field->text(), number);

        lock.set(field, host, false);
        lock.set(plain, host, false);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_NE(drawn(field), drawn(plain));
        ASSERT_TRUE(tapAt(field, button));
        EXPECT_EQ(field->text(), QString());
        delete host;
    }
}

// The keypad's decimal key types the point in a decimal field, whatever the keyboard layout makes
// it (a German keypad's ",", another's own separator): the desktop locale's point, which digits
// typed after it never make a thousands separator.
TEST_F(PadFieldTest, TheKeypadsDecimalKeyIsThePointWhateverTheLayout)
{
    struct Case {
        Qt::Key key;
        const char16_t* text;
    } cases[] = {{Qt::Key_Period, u"."}, {Qt::Key_Comma, u","}, {Qt::Key_Period, u","}, {Qt::Key_Period, u"\u066B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TextField* field = padField(TextField::Keyboard::DecimalPad);
        QWindow* window = app().window()->windowHandle();
        QTest::keyClick(window, Qt::Key_1, Qt::KeypadModifier);
        QTest::sendKeyEvent(QTest::Click, window, c.key, QString::fromUtf16(c.text), Qt::KeypadModifier);
        QTest::keyClick(window, Qt::Key_5, Qt::KeypadModifier);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(field->text(), QStringLiteral("1") + TypedNumber::pointOf(TypedNumber::desktopDecimal()) + u'5');
        delete field;
    }
}

}  // namespace

namespace {

class TabOrderTest : public AppFixture {};

// Tab and Shift+Tab walk a form's fields in order, passing over buttons and fields that take no
// touches, also when a button or nothing has the focus.
TEST_F(TabOrderTest, TabAndShiftTabMoveThroughTheControlsInReadingOrder)
{
    QWidget* window = app().window();
    auto* host = new View(QRectF(0, 0, 320, 568), window);
    host->show();
    auto field = [host](int y, Qt::FocusPolicy policy, bool readOnly = false) {
        auto* f = new TextField(QRectF(10, y, 200, 30), host);
        f->setFocusPolicy(policy);
        f->setReadOnly(readOnly);
        f->show();
        return f;
    };
    auto button = [host](QRect frame) {
        auto* b = new Button(host);
        b->setGeometry(frame);
        b->show();
        return b;
    };
    TextField* first = field(10, Qt::ClickFocus);
    Button* below = button({10, 50, 100, 30});
    TextField* untouchable = field(90, Qt::NoFocus);
    TextField* second = field(130, Qt::StrongFocus);
    TextField* readOnly = field(170, Qt::ClickFocus, true);
    TextField* third = field(210, Qt::ClickFocus);
    // Made last, read second: on the first field's line, right of it.
    Button* beside = button({220, 12, 90, 26});
    Button* hidden = button({10, 250, 100, 30});
    hidden->hide();
    Button* disabled = button({10, 290, 100, 30});
    disabled->setEnabled(false);
    window->activateWindow();
    processEvents();
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();

    QTest::keyClick(window, Qt::Key_Tab);  // from nowhere: the first control
    EXPECT_EQ(window->focusWidget(), first);
    const std::vector<std::pair<Qt::KeyboardModifiers, QWidget*>> steps = {
        {Qt::NoModifier, beside}, {Qt::NoModifier, below}, {Qt::NoModifier, second},
        {Qt::NoModifier, third},  {Qt::NoModifier, first},  // around
        {Qt::ShiftModifier, third}, {Qt::ShiftModifier, second}, {Qt::ShiftModifier, below},
    };
    for (const auto& [modifiers, expected] : steps) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab, modifiers);
        EXPECT_EQ(window->focusWidget(), expected);
    }
    for (QWidget* passed : {static_cast<QWidget*>(untouchable), static_cast<QWidget*>(readOnly),
                            static_cast<QWidget*>(hidden), static_cast<QWidget*>(disabled)})
        EXPECT_NE(window->focusWidget(), passed);
    // Shift+Tab from nowhere: the last control.
    window->focusWidget()->clearFocus();
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusWidget(), third);

    // A click leaves the keys where they were: a button takes them by Tab only.
    second->setFocus();
    ASSERT_TRUE(tap(below));
    EXPECT_TRUE(second->hasFocus());

    // A focused button that goes (an alert's, answered) leaves the focus nowhere: no field starts
    // an edit nobody asked for.
    below->setFocus();
    ASSERT_TRUE(below->hasFocus());
    below->hide();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(second->hasFocus());
}

// Tab reaches the controls of a scrolling form below its fold, in reading order, scrolling each
// into view as it comes; Shift+Tab goes back the same way. A layer over part of the screen that
// has the keys keeps Tab in it while it shows.
TEST_F(TabOrderTest, TabReachesBelowTheFoldAndStaysInALayerOnTop)
{
    QWidget* window = app().window();
    auto* form = new ScrollView(QRectF(0, 0, 320, 300), window);
    form->setContentSize(QSizeF(320, 900));
    auto button = [](QWidget* parent, QRect frame) {
        auto* b = new Button(parent);
        b->setGeometry(frame);
        b->show();
        return b;
    };
    Button* top = button(form->contentView(), {10, 10, 100, 30});
    Button* below = button(form->contentView(), {10, 500, 100, 30});
    Button* bottom = button(form->contentView(), {10, 850, 100, 30});
    form->show();
    Button* outside = button(window, {10, 400, 100, 30});
    window->activateWindow();
    processEvents();
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();

    auto inView = [&](QWidget* w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        return QRect(0, 0, 320, 300).contains(r);
    };
    // The form's content is read through before what lies below the form.
    const std::vector<std::pair<Qt::KeyboardModifiers, QWidget*>> steps = {
        {Qt::NoModifier, top},        {Qt::NoModifier, below},      {Qt::NoModifier, bottom},
        {Qt::NoModifier, outside},    {Qt::NoModifier, top},        {Qt::ShiftModifier, outside},
        {Qt::ShiftModifier, bottom},  {Qt::ShiftModifier, below},   {Qt::ShiftModifier, top},
    };
    for (const auto& [modifiers, expected] : steps) {
        key(Qt::Key_Tab, modifiers);
        ASSERT_EQ(QApplication::focusWidget(), expected);
        if (expected != outside) {
            EXPECT_TRUE(inView(expected));
        }
    }

    // A menu over part of the screen, with two rows of its own.
    auto* menu = new View(QRectF(160, 0, 160, 100), window);
    Button* first = button(menu, {10, 10, 140, 30});
    Button* second = button(menu, {10, 50, 140, 30});
    menu->show();
    closeOnEscape(menu, [menu] { menu->hide(); });
    first->setFocus(Qt::OtherFocusReason);
    for (QWidget* expected : {static_cast<QWidget*>(second), static_cast<QWidget*>(first), static_cast<QWidget*>(second)}) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    key(Qt::Key_Tab);
    EXPECT_FALSE(menu->isAncestorOf(QApplication::focusWidget()));
}

// A search bar starts a search only when tapped: a window's focus looking for its first field
// passes it over.
TEST_F(TabOrderTest, TheFocusOfAShownWindowLeavesTheSearchBarAlone)
{
    QWidget* window = app().window();
    auto* bar = new SearchBar(QRectF(0, 0, 320, 44), window);
    bar->show();
    window->activateWindow();
    // Shown and active, and what its activation posted delivered: the focus has gone where it goes.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(bar->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(tap(bar));
    EXPECT_TRUE(bar->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace
