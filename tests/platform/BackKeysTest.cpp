// The desktop's ways back: Alt+Left and the mouse's back button press the back button of the screen
// on top, once a press, and only where a tap could reach that button.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace platform;
using namespace qorvtest;

namespace {

enum class Way { AltLeft, BackButton };

class BackKeysTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        root = std::make_shared<ViewController>();
        // A tab root's left button is no way back (the message list's button).
        root->navigationItem().leftBarButtonItem =
            std::make_shared<BarButtonItem>(QStringLiteral("消息"), [this] { ++rootLeftTaps; });
        nav = NavigationController::create(root);
        app().setRootViewController(nav);
    }
    void TearDown() override
    {
        nav.reset();
        root.reset();
        AppFixture::TearDown();
    }

    // A screen with a field, pushed without a left item of its own: the bar's "返回" pops it.
    std::shared_ptr<ViewController> pushPlain()
    {
        auto screen = std::make_shared<ViewController>();
        auto* field = new TextField(QRectF(10, 20, 200, 40), screen->view());
        field->setPlaceholderText(QStringLiteral("字段"));
        nav->pushViewController(screen, false);
        return screen;
    }
    // A screen whose own back item does more than pop (the building detail stops its carousel).
    std::shared_ptr<ViewController> pushWithOwnBack()
    {
        auto screen = std::make_shared<ViewController>();
        std::weak_ptr<NavigationController> weakNav = nav;
        screen->navigationItem().leftBarButtonItem = std::make_shared<BarButtonItem>(QStringLiteral("后退"), [this, weakNav] {
            ++ownBackTaps;
            if (auto n = weakNav.lock()) n->popViewController(true);
        });
        nav->pushViewController(screen, false);
        return screen;
    }

    void press(Way way)
    {
        if (way == Way::AltLeft) key(Qt::Key_Left, Qt::AltModifier);
        else clickAt(app().window(), QPoint(160, 300), Qt::BackButton);
    }
    size_t depth() const { return nav->viewControllers().size(); }

    std::shared_ptr<ViewController> root;
    std::shared_ptr<NavigationController> nav;
    int rootLeftTaps = 0;
    int ownBackTaps = 0;
};

const char* nameOf(Way way) { return way == Way::AltLeft ? "Alt+Left" : "back button"; }

TEST_F(BackKeysTest, EachPressGoesBackOneScreenAsItsBackButtonDoesAndStopsAtTheRoot)
{
    for (Way way : {Way::AltLeft, Way::BackButton}) {
        SCOPED_TRACE(nameOf(way));
        ownBackTaps = 0;
        pushPlain();
        pushWithOwnBack();
        ASSERT_EQ(depth(), 3u);
        // The screen's own back action runs, once, and only the top screen goes.
        press(way);
        EXPECT_EQ(ownBackTaps, 1);
        EXPECT_EQ(depth(), 2u);
        press(way);
        EXPECT_EQ(depth(), 1u);
        // Never past the root, and the root's left button is not pressed.
        press(way);
        press(way);
        EXPECT_EQ(depth(), 1u);
        EXPECT_EQ(rootLeftTaps, 0);
        EXPECT_EQ(ownBackTaps, 1);
    }
}

TEST_F(BackKeysTest, NothingGoesBackWhereATapCouldNotReachTheBackButton)
{
    auto screen = pushPlain();
    struct Case {
        const char* label;
        std::function<void()> cover;
        std::function<bool()> stillThere;  // what was on top, unanswered
        std::function<void()> uncover;
        bool goesBack;
        bool menu = false;
    };
    const std::vector<Case> cases = {
        {"an alert", [] { AlertView::create("提示", "确定离开吗", nullptr, "取消", {"确定"})->show(); },
         [] { return alertShown(); }, [] { AlertView::dismissAll(); }, false},
        {"a sheet",
         [] {
             ActionSheet::create(QStringLiteral("分享到"), nullptr, QStringLiteral("取消"), QString(),
                                 {QStringLiteral("短信")})
                 ->show();
         },
         [] { return ActionSheet::topSheet() && ActionSheet::topSheet()->isVisible(); },
         [] { ActionSheet::dismissAll(); }, false},
        {"a blocking spinner", [] { ProgressHUD::show(QStringLiteral("请稍候...")); }, [] { return hudVisible(); },
         [] { ProgressHUD::dismiss(); }, false},
        {"a presented screen", [&] { screen->presentViewController(std::make_shared<ViewController>(), false); },
         [&] { return screen->presentedViewController() != nullptr; }, [&] { screen->dismissViewController(false); },
         false},
        // The click only closes the menu. (Alt pressed alone closes a menu too, as Qt's menus do,
        // and the back button is then within reach.)
        {"a field's context menu",
         [&] { clickAt(findTextField(QStringLiteral("字段")), QPoint(20, 20), Qt::RightButton); },
         [] { return true; }, [] { if (QMenu* menu = openMenu()) menu->close(); }, false, true},
        // A spinner that lets touches through leaves the back button usable.
        {"a spinner that lets touches through", [] { ProgressHUD::show(QStringLiteral("请稍后..."), false); },
         [] { return hudVisible(); }, [] { ProgressHUD::dismiss(); }, true},
    };
    TouchWithoutWaiting atOnce;
    for (Way way : {Way::AltLeft, Way::BackButton}) {
        for (const auto& c : cases) {
            if (c.menu && way == Way::AltLeft) continue;
            SCOPED_TRACE(std::string(nameOf(way)) + " under " + c.label);
            if (depth() == 1) screen = pushPlain();
            c.cover();
            ASSERT_TRUE(waitUntilIdle());
            ASSERT_TRUE(c.stillThere());
            if (c.menu) { ASSERT_TRUE(openMenu()); }
            press(way);
            EXPECT_EQ(depth(), c.goesBack ? 1u : 2u);
            EXPECT_TRUE(c.stillThere());
            c.uncover();
            processEvents();
        }
    }
    EXPECT_EQ(rootLeftTaps, 0);
}

TEST_F(BackKeysTest, AHeldKeyOrAQuickSecondClickGoesBackOnlyForItsOwnPress)
{
    pushPlain();
    pushPlain();
    pushPlain();
    ASSERT_EQ(depth(), 4u);
    QWindow* handle = app().window()->windowHandle();
    // Alt+Left held down: the key repeats, the screens stay after the first.
    qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    for (int i = 0; i < 3; ++i) qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier, QString(), true);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(depth(), 3u);

    // Two quick clicks of the back button are two presses: two screens back, and the double-click
    // event the second one makes takes no third.
    const QPointF at(160, 300);
    const QPointF global = handle->mapToGlobal(at);
    int& time = QTest::lastMouseTimestamp;
    time += 1000;
    for (int i = 0; i < 2; ++i) {
        qt_handleMouseEvent(handle, at, global, Qt::BackButton, Qt::BackButton, QEvent::MouseButtonPress, Qt::NoModifier, time);
        time += 40;
        qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::BackButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                            time);
        time += 40;
        processEvents();
    }
    time += 1000;
    EXPECT_EQ(depth(), 1u);
}

TEST_F(BackKeysTest, OtherKeysKeepTheirOwnMeaning)
{
    auto screen = pushPlain();
    TextField* field = findTextField(QStringLiteral("字段"));
    ASSERT_TRUE(field);
    typeInto(field, QStringLiteral("13812340003"));
    ASSERT_EQ(field->cursorPosition(), 11);
    // Escape closes what is open, never the screen; Left moves the caret as ever; Alt with another
    // arrow, or Alt+Left with another modifier, is no way back.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Escape, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_Right, Qt::AltModifier},
    };
    for (const auto& [k, modifiers] : keys) key(k, modifiers);
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(field->text(), QStringLiteral("13812340003"));
    EXPECT_LT(field->cursorPosition(), 11);
    // Alt+Left from inside the field goes back and leaves its text alone.
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(field->text(), QStringLiteral("13812340003"));
}

}  // namespace
