// The controls by keys: a button, a segment, a switch and the page dots take Space and Return as a
// tap, and show the focus ring round them while they have the keys and the keys are in use; Tab
// reaches an alert's and a sheet's buttons, and Return presses the one Tabbed to.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "rules/MouseTraceRules.h"
#include "ui/QVSwitch.h"

#include <QApplication>
#include <QKeySequence>
#include <QScreen>
#include <QTest>

using namespace qorvtest;
using namespace platform;

namespace {

class ControlKeysTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        host = new View(QRectF(0, 0, 320, 568), app().window());
        host->setBackgroundColor(Qt::white);
        host->show();
        app().window()->activateWindow();
        processEvents();
    }
    // The control as it is drawn in the window now, with the room a ring round it takes.
    QImage drawn(QWidget* w)
    {
        QWidget* window = app().window();
        return window->grab(around(w)).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect around(QWidget* w)
    {
        QWidget* window = app().window();
        return rules::ringRegion(QRect(w->mapTo(window, QPoint(0, 0)), w->size())) & window->rect();
    }
    // Where the control itself lies in drawn(w).
    QRect inside(QWidget* w)
    {
        QWidget* window = app().window();
        return QRect(w->mapTo(window, QPoint(0, 0)) - around(w).topLeft(), w->size());
    }
    View* host = nullptr;
};

// A button takes Tab, not a click (the keys stay in the field being typed in); Return presses it
// once however long it is held; Space is Qt's own: down while held, pressed on release.
TEST_F(ControlKeysTest, AButtonTakesReturnAndSpaceAsATapAndTheKeysOnlyFromTab)
{
    int pressed = 0;
    auto* button = new Button(QRectF(20, 100, 200, 44), host);
    button->setTitle(QStringLiteral("提交"));
    button->addTarget([&] { ++pressed; });
    button->show();
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(button->hasFocus()) << "a click leaves the keys where they were";

    key(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    key(Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 3);
    // Held: its repeats press nothing more.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &repeat);
    EXPECT_EQ(pressed, 3);

    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(pressed, 3);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(pressed, 4);

    // A disabled button is passed over by Tab and pressed by nothing.
    button->setEnabled(false);
    button->clearFocus();
    key(Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(pressed, 4);
}

// The ring reads on every surface the app paints: round the control, never over its title, 2
// points thick at least, standing out 3:1 from the control's fill and from the page round it (the
// app's orange and red buttons on white, a white button on its grey, a dark button on a dark
// page, a red pill whose ring follows its rounded ends), also where the control touches the
// window's edge and the ring comes inside. It goes with the keys.
TEST_F(ControlKeysTest, TheRingGoesRoundTheControlAndStandsOutOnEverySurface)
{
    const struct {
        const char* surface;
        QColor page;
        QColor fill;
        QColor title;
        QRectF frame;
        qreal radius = 5;
    } surfaces[] = {
        {"the app's orange on white", Qt::white, rgb(239, 101, 26), Qt::white, QRectF(20, 200, 200, 44)},
        {"the app's red on white", Qt::white, rgb(232, 84, 84), Qt::white, QRectF(20, 200, 200, 44)},
        {"a white button on grey", rgb(239, 239, 244), Qt::white, Qt::black, QRectF(20, 200, 200, 44)},
        {"a dark button on a dark page", rgb(30, 34, 37), rgb(45, 50, 54), Qt::white, QRectF(20, 200, 200, 44)},
        {"a title without a fill on white", Qt::white, Qt::transparent, rgb(239, 101, 26), QRectF(20, 200, 200, 44)},
        {"orange along the window's bottom edge", Qt::white, rgb(239, 101, 26), Qt::white, QRectF(0, 524, 320, 44)},
        {"a red pill on white", Qt::white, rgb(230, 60, 50), Qt::white, QRectF(245, 82, 60, 28), 14},
    };
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.surface);
        host->setBackgroundColor(s.page);
        auto* button = new Button(s.frame, host);
        button->setTitle(QStringLiteral("提交推荐?"));
        button->setTitleColor(s.title);
        button->setBackgroundColor(s.fill);
        button->setCornerRadius(s.radius);
        button->show();
        processEvents();
        const QImage without = drawn(button);
        button->setFocus(Qt::TabFocusReason);
        processEvents();
        const QImage with = drawn(button);
        EXPECT_NE(with, without);
        const QStringList faults = rules::ringFaults(with, without, inside(button), 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        button->clearFocus();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(drawn(button), without) << "the ring goes with the keys";
        delete button;
    }
}

// The mark as the person sees it: what the window last painted on the screen (not drawn afresh,
// as a grab is) shows it on the control with the keys and nowhere else, as Tab moves them on, so
// each control's look is painted again when the keys come and when they go.
TEST_F(ControlKeysTest, TabRepaintsTheMarkOnTheScreenWhereTheKeysComeAndGo)
{
    auto* button = new Button(QRectF(20, 100, 200, 44), host);
    button->setTitle(QStringLiteral("确定"));
    button->setBackgroundColor(rgb(232, 84, 84));
    auto* segments = new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("全部")}, host);
    segments->setFrame(20, 160, 240, 29);
    auto* plain = new Switch(QRectF(20, 210, 51, 31), host);
    auto* dots = new PageControl(QRectF(20, 260, 200, 37), host);
    dots->setNumberOfPages(3);
    const std::vector<QWidget*> controls = {button, segments, plain, dots};
    for (QWidget* w : controls) w->show();
    QWidget* window = app().window();
    const auto onScreen = [&](QWidget* w) {
        processEvents();
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = around(w);
        return shown.copy(QRect(r.topLeft() * shown.devicePixelRatio(), r.size() * shown.devicePixelRatio()));
    };
    std::vector<QImage> bare;
    for (QWidget* w : controls) bare.push_back(onScreen(w));

    for (size_t i = 0; i < controls.size(); ++i) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(controls[i]->hasFocus()) << i;
        for (size_t j = 0; j < controls.size(); ++j) {
            if (j == i) EXPECT_NE(onScreen(controls[j]), bare[j]) << "no mark on the screen on control " << j;
            else EXPECT_EQ(onScreen(controls[j]), bare[j]) << "a mark left on the screen on control " << j;
        }
    }
}

// Left and Right move the mark over the segments without choosing; Space or Return chooses the
// marked one as a tap does, once.
TEST_F(ControlKeysTest, SegmentsAreMarkedByTheArrowsAndChosenBySpaceOrReturn)
{
    auto* segments = new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐"), QStringLiteral("全部")}, host);
    segments->setFrame(20, 100, 240, 29);
    segments->show();
    int changes = 0;
    segments->addTarget([&] { ++changes; });
    processEvents();
    const QImage plain = drawn(segments);
    key(Qt::Key_Tab);
    ASSERT_TRUE(segments->hasFocus());
    EXPECT_EQ(segments->focusedSegmentIndex(), 0);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // stops at the end
    EXPECT_EQ(segments->focusedSegmentIndex(), 2);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_EQ(changes, 0);
    const QImage marked = drawn(segments);
    key(Qt::Key_Space);
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 1);
    key(Qt::Key_Return);  // already chosen: nothing more, as a tap on it
    EXPECT_EQ(changes, 1);
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 2);
    // The mark sat on the marked segment: with it on the last one, the first segment looked as
    // without the keys.
    const QRect firstThird(0, 0, segments->width() / 3 - 2, segments->height());
    const QRect lastThird(2 * segments->width() / 3 + 2, 0, segments->width() / 3 - 2, segments->height());
    EXPECT_EQ(marked.copy(firstThird), plain.copy(firstThird));
    EXPECT_NE(marked.copy(lastThird), plain.copy(lastThird));
}

// Switches flip on Space and Return as on a tap, telling their targets; the page dots turn on and
// back by the arrows, and Space moves on (back from the last page, as a tap on their middle).
TEST_F(ControlKeysTest, SwitchesAndPageDotsTakeTheirKeys)
{
    auto* plain = new Switch(QRectF(20, 100, 51, 31), host);
    auto* own = new ui::QVSwitch(QRectF(20, 150, 60, 28), host);
    auto* dots = new PageControl(QRectF(20, 200, 200, 37), host);
    dots->setNumberOfPages(3);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(own), static_cast<QWidget*>(dots)}) w->show();
    int plainChanges = 0, ownChanges = 0, pageChanges = 0;
    plain->addTarget([&] { ++plainChanges; });
    own->addTarget([&] { ++ownChanges; });
    dots->addTarget([&] { ++pageChanges; });

    key(Qt::Key_Tab);
    ASSERT_TRUE(plain->hasFocus());
    key(Qt::Key_Space);
    EXPECT_TRUE(plain->isOn());
    key(Qt::Key_Return);
    EXPECT_FALSE(plain->isOn());
    EXPECT_EQ(plainChanges, 2);

    key(Qt::Key_Tab);
    ASSERT_TRUE(own->hasFocus());
    const QImage unmarked = [&] {
        own->clearFocus();
        processEvents();
        QImage i = drawn(own);
        own->setFocus(Qt::TabFocusReason);
        processEvents();
        return i;
    }();
    EXPECT_NE(drawn(own), unmarked) << "the mark lies over the switch's own views";
    key(Qt::Key_Space);
    EXPECT_TRUE(own->isOn());
    EXPECT_EQ(ownChanges, 1);

    key(Qt::Key_Tab);
    ASSERT_TRUE(dots->hasFocus());
    key(Qt::Key_Right);
    EXPECT_EQ(dots->currentPage(), 1);
    key(Qt::Key_Space);
    EXPECT_EQ(dots->currentPage(), 2);
    key(Qt::Key_Space);  // from the last: back one
    EXPECT_EQ(dots->currentPage(), 1);
    key(Qt::Key_Left);
    key(Qt::Key_Left);  // stops at the first
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(pageChanges, 4);
}

// In an alert and a sheet Tab goes through their buttons; Return presses the button Tabbed to,
// not the alert's usual one; Escape still cancels.
TEST_F(ControlKeysTest, ReturnPressesTheAlertOrSheetButtonTabbedTo)
{
    auto* field = new Button(QRectF(20, 100, 200, 44), host);  // the screen under them
    int under = 0;
    field->addTarget([&] { ++under; });
    field->show();

    std::vector<int> answers;
    auto alert = AlertView::create(QStringLiteral("退出登录"), QStringLiteral("确定要退出吗?"), nullptr,
                                   QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->onClick = [&](int index) { answers.push_back(index); };
    alert->show();
    processEvents();
    // Return alone is the alert's usual button (确定); Tab to 取消 and Return presses 取消.
    key(Qt::Key_Tab);
    auto* focused = qobject_cast<Button*>(QApplication::focusWidget());
    ASSERT_TRUE(focused);
    ASSERT_TRUE(alert->widget()->isAncestorOf(focused));
    while (focused->currentTitle() != QStringLiteral("取消")) {
        key(Qt::Key_Tab);
        focused = qobject_cast<Button*>(QApplication::focusWidget());
        ASSERT_TRUE(focused && alert->widget()->isAncestorOf(focused));
    }
    key(Qt::Key_Return);
    EXPECT_EQ(answers, std::vector<int>({0}));
    EXPECT_FALSE(alert->isVisible());

    answers.clear();
    auto again = AlertView::create(QStringLiteral("退出登录"), QStringLiteral("确定要退出吗?"), nullptr,
                                   QStringLiteral("取消"), {QStringLiteral("确定")});
    again->onClick = [&](int index) { answers.push_back(index); };
    again->show();
    processEvents();
    key(Qt::Key_Return);  // nothing Tabbed to: the usual button
    EXPECT_EQ(answers, std::vector<int>({1}));

    class Sheet : public ActionSheetDelegate {
    public:
        void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { chosen.push_back(index); }
        std::vector<int> chosen;
    };
    auto delegate = std::make_shared<Sheet>();
    auto sheet = ActionSheet::create(QString(), delegate, QStringLiteral("取消"), QString(),
                                     {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
    sheet->show();
    processEvents();
    // Tab goes round the sheet's buttons only, never to the screen under it.
    QStringList reached;
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        auto* b = qobject_cast<Button*>(QApplication::focusWidget());
        ASSERT_TRUE(b);
        EXPECT_NE(b, field);
        reached << b->currentTitle();
    }
    EXPECT_TRUE(reached.contains(QStringLiteral("从相册选择")));
    while (qobject_cast<Button*>(QApplication::focusWidget())->currentTitle() != QStringLiteral("从相册选择")) key(Qt::Key_Tab);
    key(Qt::Key_Return);
    EXPECT_EQ(delegate->chosen, std::vector<int>({1}));
    EXPECT_EQ(under, 0);
}

}  // namespace

namespace {

// A button that keeps the keys under an alert (the one it opened) shows no mark there: the mark is
// never on a screen under another. It shows again once the alert goes.
TEST_F(ControlKeysTest, TheMarkIsNeverDrawnUnderAnAlert)
{
    auto* button = new Button(QRectF(20, 100, 200, 44), host);
    button->setTitle(QStringLiteral("退出登录"));
    std::shared_ptr<AlertView> alert;
    button->addTarget([&] {
        alert = AlertView::create(QStringLiteral("提示"), QStringLiteral("确定要退出吗?"), nullptr, QStringLiteral("取消"));
        alert->show();
    });
    button->show();
    processEvents();
    QWidget* window = app().window();
    const QRect at = around(button);
    const QImage bare = window->grab(at).toImage();
    key(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    processEvents();
    const QImage marked = window->grab(at).toImage();
    ASSERT_NE(marked, bare);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(alert && alert->isVisible());
    // Under the alert's dimming: the button as it is without the keys, dimmed alike.
    const QImage underWithKeys = window->grab(at).toImage();
    button->clearFocus();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(window->grab(at).toImage(), underWithKeys);
    button->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(window->grab(at).toImage(), marked);
}

}  // namespace

namespace {

// The ring is the keys' alone: a press of the mouse hides it until a key moves the keys (Tab,
// Shift+Tab, an arrow out of a field); Return, Space, Escape, typing and the field's own arrows
// bring nothing back, nor do the keys given to a control by a screen rather than by a key.
TEST_F(ControlKeysTest, APressHidesTheRingUntilAKeyMovesTheKeys)
{
    auto* field = new TextField(QRectF(20, 40, 200, 30), host);
    auto* ok = new Button(QRectF(20, 100, 200, 44), host);
    auto* cancel = new Button(QRectF(20, 180, 200, 44), host);
    int pressed = 0;
    ok->setTitle(QStringLiteral("确定"));
    ok->setBackgroundColor(rgb(239, 101, 26));
    ok->addTarget([&] { ++pressed; });
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setBackgroundColor(rgb(232, 84, 84));
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) w->show();
    processEvents();
    const QImage okBare = drawn(ok), cancelBare = drawn(cancel);
    const auto ringed = [&](Button* b) { return drawn(b) != (b == ok ? okBare : cancelBare); };

    ok->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(ringed(ok));
    ASSERT_TRUE(tap(cancel));
    EXPECT_TRUE(ok->hasFocus()) << "a click leaves the keys where they were";
    EXPECT_FALSE(ringed(ok)) << "a press hides the ring";
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A}) {
        key(k);
        EXPECT_FALSE(ringed(ok)) << QKeySequence(k).toString().toStdString();
    }
    EXPECT_EQ(pressed, 2) << "Return and Space still press it";
    key(Qt::Key_Tab);
    ASSERT_TRUE(cancel->hasFocus());
    EXPECT_TRUE(ringed(cancel));
    EXPECT_FALSE(ringed(ok));
    ASSERT_TRUE(tap(ok));
    EXPECT_FALSE(ringed(cancel));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(ringed(ok));

    // In a field the arrows, Home and End move the caret, not the keys.
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(tap(field));
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Down}) key(k);
    ok->setFocus(Qt::OtherFocusReason);  // as a screen that comes hands its control the keys
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(ringed(ok));
    key(Qt::Key_Down);  // a button's arrows go on to the next button, as Qt's do
    auto* now = qobject_cast<Button*>(QApplication::focusWidget());
    ASSERT_TRUE(now == ok || now == cancel);
    EXPECT_TRUE(ringed(now));
}

// The ring of a control in a list is clipped to what shows of the list, and lies under what lies
// over the list (a bar): nothing of it is drawn past the list's edge or over the bar.
TEST_F(ControlKeysTest, TheRingKeepsToWhatShowsOfItsList)
{
    auto* list = new ScrollView(QRectF(0, 100, 320, 200), host);
    list->setContentSize(QSizeF(320, 600));
    auto* top = new Button(QRectF(20, 0, 200, 44));
    auto* low = new Button(QRectF(20, 160, 200, 44));
    for (Button* b : {top, low}) {
        b->setTitle(QStringLiteral("编辑"));
        b->setBackgroundColor(rgb(239, 101, 26));
        list->addSubview(b);
        b->show();
    }
    auto* bar = new View(QRectF(0, 250, 320, 64), host);  // over the list's last 50 points
    bar->setBackgroundColor(rgb(248, 248, 248));
    list->show();
    bar->show();
    list->setContentOffset(QPointF(0, 20));  // 编辑's top 20 points past the list's top edge
    processEvents();
    QWidget* window = app().window();
    const QRect above(0, 80, 320, 20), underBar(0, 250, 320, 64);
    const auto shot = [&](const QRect& r) { return window->grab(r).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage aboveBare = shot(above), barBare = shot(underBar);
    const QImage lowBare = drawn(low);

    top->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shot(above), aboveBare) << "a ring past the list's top edge";
    low->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shot(underBar), barBare) << "a ring over the bar";
    EXPECT_NE(drawn(low), lowBare) << "no ring on what shows of it";
}

// A count on a control's corner (the red badge over a bar's message button) reads whole while the
// control has the keys: the ring goes round the control under the badge. The ring's check tells
// a ring laid over the badge, naming what it hides.
TEST_F(ControlKeysTest, TheRingLeavesABadgeOnItsControlsCornerReadable)
{
    QWidget* window = app().window();
    auto* bar = new View(QRectF(0, 0, 320, 64), host);
    bar->setBackgroundColor(Qt::white);
    // The bar holds the button in a holder of its size, and the badge beside it, over its corner.
    auto* holder = new View(QRectF(12, 27, 20, 30), bar);
    auto* button = new Button(QRectF(0, 0, 20, 30), holder);
    button->setBackgroundColor(rgb(239, 101, 26));
    auto* badge = new Label(QRectF(21, 18, 18, 18), bar);
    badge->setText(QStringLiteral("6"));
    badge->setTextColor(Qt::white);
    badge->setBackgroundColor(Qt::red);
    badge->setTextAlignment(Qt::AlignCenter);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->show();
    holder->show();
    button->show();
    badge->show();
    badge->raise();
    processEvents();
    const QRect badgeInWindow(badge->mapTo(window, QPoint(0, 0)), badge->size());
    const auto badgeDrawn = [&] { return window->grab(badgeInWindow).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage badgeBare = badgeDrawn();
    const QImage without = drawn(button);

    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(shownFocusRing());
    const QImage with = drawn(button);
    EXPECT_NE(with, without) << "the ring shows";
    EXPECT_EQ(badgeDrawn(), badgeBare) << "the badge reads as without the keys";
    const auto others = rules::otherViewsAt(window, button, around(button), 1);
    const auto beside = rules::viewsBesideAt(window, button, around(button), 1);
    QStringList faults = rules::ringFaults(with, without, inside(button), 1, others, beside);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // Laid over the badge, the same ring is a fault of the check.
    shownFocusRing()->raise();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_NE(badgeDrawn(), badgeBare);
    faults = rules::ringFaults(drawn(button), without, inside(button), 1, others, beside);
    EXPECT_TRUE(faults.join('\n').contains(QStringLiteral("covers what another view shows"))) << faults.join('\n').toStdString();
}

// A caption or a count beside a control, clear of it, where the ring round the control would
// reach, reads whole while the control has the keys: the ring comes inside the control on that
// side. The ring's check looks at what such a label shows, wherever it lies in the stacking order
// and whether a press goes through it or not: a ring drawn over its text is named; a ring under
// it, or one that does not reach it, is not.
TEST_F(ControlKeysTest, TheRingLeavesALabelBesideItsControlReadable)
{
    QWidget* window = app().window();
    const struct {
        const char* what;
        qreal gap;          // between the control's right edge and the label
        bool ringOnTop;     // a ring laid over the label, or under it
        bool takesPresses;  // the label takes a press (a caption), or lets it through (a count)
        bool fault;
    } cases[] = {
        {"a count 2 points beside it, the ring over it", 2, true, false, true},
        {"a caption 2 points beside it, the ring over it", 2, true, true, true},
        {"a caption 2 points beside it, the ring under it", 2, false, true, false},
        {"a caption 12 points beside it, out of the ring's reach", 12, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = new Button(QRectF(20, 100, 200, 44), host);
        button->setBackgroundColor(rgb(239, 101, 26));
        button->setTitle(QStringLiteral("提交"));
        button->setTitleColor(Qt::white);
        const QRect beside(220 + int(c.gap), 100, 90, 44);
        auto* label = new Label(QRectF(beside), host);
        label->setText(QStringLiteral("已推荐 12"));
        label->setFontSize(17, true);
        label->setTextAlignment(Qt::AlignLeft);
        label->setAttribute(Qt::WA_TransparentForMouseEvents, !c.takesPresses);
        button->show();
        label->show();
        processEvents();
        const QRect labelInWindow(label->mapTo(window, QPoint(0, 0)), label->size());
        const auto labelDrawn = [&] { return window->grab(labelInWindow).toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage labelBare = labelDrawn();
        const QImage without = drawn(button);
        const auto faultsNow = [&] {
            const auto others = rules::otherViewsAt(window, button, around(button), 1);
            const auto besideAt = rules::viewsBesideAt(window, button, around(button), 1);
            return rules::ringFaults(drawn(button), without, inside(button), 1, others, besideAt);
        };

        // As the app draws it.
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(shownFocusRing());
        EXPECT_NE(drawn(button), without) << "the ring shows";
        EXPECT_EQ(labelDrawn(), labelBare) << "the label reads as without the keys";
        QStringList faults = faultsNow();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

        // A ring placed while the label lay elsewhere, the label then come beside it.
        button->clearFocus();
        label->move(0, 400);
        button->setFocus(Qt::TabFocusReason);
        processEvents();
        label->move(beside.topLeft());
        if (c.ringOnTop) shownFocusRing()->raise();
        else shownFocusRing()->stackUnder(label);
        processEvents();
        faults = faultsNow();
        if (c.fault) EXPECT_TRUE(faults.join('\n').contains(QStringLiteral("covers what another view shows"))) << faults.join('\n').toStdString();
        else EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        button->clearFocus();
        processEvents();
        delete label;
        delete button;
    }
}

// A picker's column band is the keys' mark: it shows while the keys are in use, and a click on the
// picker (which opened it, or turns it) hides it as it hides the ring; the next moving key shows it.
TEST_F(ControlKeysTest, APickersKeysBandGoesWithAClick)
{
    struct Months : PickerViewDataSource, PickerViewDelegate {
        int numberOfComponentsInPickerView(PickerView&) override { return 2; }
        int numberOfRowsInComponent(PickerView&, int) override { return 12; }
        QString titleForRow(PickerView&, int row, int) override { return QString::number(row + 1); }
    } months;
    auto* picker = new PickerView(QRectF(0, 300, 320, 216), host);
    picker->setDataSource(&months);
    picker->setDelegate(&months);
    picker->reloadAllComponents();
    picker->show();
    processEvents();
    const auto look = [&] { return picker->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage bare = look();

    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_NE(look(), bare) << "the keys' band with the keys";
    // A click on the chosen row: nothing turns, and no mark of the keys stays.
    const QPoint chosen = picker->rectForRow(picker->selectedRowInComponent(0), 0).center().toPoint();
    QTest::mouseClick(picker, Qt::LeftButton, {}, chosen);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(look(), bare) << "a click leaves no band";
    picker->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(look(), bare) << "the keys handed over after a click show none";
    key(Qt::Key_Right);
    EXPECT_NE(look(), bare) << "a moving key shows the band again";
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
    delete picker;
}

}  // namespace
