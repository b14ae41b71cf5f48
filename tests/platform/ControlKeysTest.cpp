// The controls by keys: a button, a segment, a switch and the page dots take Space and Return as a
// tap, and show the focus mark while they have the keys; Tab reaches an alert's and a sheet's
// buttons, and Return presses the one Tabbed to.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/PageControl.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/View.h"
#include "ui/QVSwitch.h"

#include <QApplication>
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
    // The control as it is drawn in the window now.
    QImage drawn(QWidget* w)
    {
        QWidget* window = app().window();
        return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage().convertToFormat(QImage::Format_RGB32);
    }
    View* host = nullptr;
};

// How many pixels of each colour the mark brings in: its accent line and the white edging it.
struct MarkInk {
    int accent = 0;
    int white = 0;
};
MarkInk markInk(const QImage& with, const QImage& without)
{
    MarkInk ink;
    const QColor a = focusMarkColor();
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QColor c = with.pixelColor(x, y);
            if (c == without.pixelColor(x, y)) continue;
            if (std::abs(c.red() - a.red()) + std::abs(c.green() - a.green()) + std::abs(c.blue() - a.blue()) < 40) ++ink.accent;
            else if (c.red() > 245 && c.green() > 245 && c.blue() > 245) ++ink.white;
        }
    return ink;
}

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

// The mark reads on every surface the app paints: on white its accent line shows, on the app's red
// and orange buttons and on its dark pages the white that edges it. It goes with the keys.
TEST_F(ControlKeysTest, TheFocusMarkShowsOnEverySurfaceAndGoesWithTheKeys)
{
    const struct {
        const char* surface;
        QColor background;
        bool accentShows;  // else the white edging carries it
    } surfaces[] = {
        {"white", Qt::white, true},
        {"the app's red button", rgb(232, 84, 84), false},
        {"the accent itself", focusMarkColor(), false},
        {"a dark page", rgb(30, 34, 37), true},
    };
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.surface);
        auto* button = new Button(QRectF(20, 200, 200, 44), host);
        button->setTitle(QStringLiteral("确定"));
        button->setBackgroundColor(s.background);
        button->setCornerRadius(5);
        button->show();
        processEvents();
        const QImage without = drawn(button);
        button->setFocus(Qt::TabFocusReason);
        processEvents();
        const MarkInk ink = markInk(drawn(button), without);
        const int perimeter = 2 * (button->width() + button->height());
        EXPECT_GT(ink.white + ink.accent, perimeter) << "the mark is drawn all round";
        if (s.accentShows) { EXPECT_GT(ink.accent, perimeter); }
        else { EXPECT_GT(ink.white, perimeter / 2); }
        button->clearFocus();
        processEvents();
        EXPECT_EQ(drawn(button), without) << "the mark goes with the keys";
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
        const QRect at(w->mapTo(window, QPoint(0, 0)) * shown.devicePixelRatio(), w->size() * shown.devicePixelRatio());
        return shown.copy(at);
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
    const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
    const QImage bare = window->grab(at).toImage();
    key(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    processEvents();
    const QImage marked = window->grab(at).toImage();
    ASSERT_NE(marked, bare);
    key(Qt::Key_Return);
    processEvents();
    ASSERT_TRUE(alert && alert->isVisible());
    // Under the alert's dimming: the button as it is without the keys, dimmed alike.
    const QImage underWithKeys = window->grab(at).toImage();
    button->clearFocus();
    processEvents();
    EXPECT_EQ(window->grab(at).toImage(), underWithKeys);
    button->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(window->grab(at).toImage(), marked);
}

}  // namespace
