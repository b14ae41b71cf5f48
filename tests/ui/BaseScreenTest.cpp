// The base screen's bar items, the bar item's badge and the two list placeholders.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "ui/CustomBarButtonItem.h"
#include "ui/MoreCell.h"
#include "ui/NoResurceView.h"
#include "ui/UIBaseViewController.h"
#include "ui/wifiView.h"

#include <QTest>

using namespace qorvtest;
using ui::CustomBarButtonItem;

namespace {

// Counts the taps that reach either bar button. Neither override calls the base class, so a tap
// changes its counter and nothing else, and the screen stays where it is while a test counts.
class TapCountingScreen : public ui::UIBaseViewController {
public:
    int left = 0, right = 0;
    void leftBarBtnAction(platform::Button*) override { ++left; }
    void rightBarBtnAction(platform::Button*) override { ++right; }
};

// One row of the table below: first the seven arguments in the order
// initCustomNavationBarWithLeftBool takes them, then what the bar should hold. The rows are filled
// by position, so a field added or moved here shifts the meaning of the rows.
struct BarCase {
    const char* name;
    bool leftBool;
    QString leftN, leftP;
    bool rightBool;
    QString rightN, rightP, rightText;
    QString wantLeftImage;   // empty: no left item
    QString wantRight;       // "img:<name>", "text:<title>" or empty
};

class BaseScreenTest : public AppFixture {};

// Walks a table of settings to pin down which one wins when several are given for the same side.
TEST_F(BaseScreenTest, BarItemsFollowTheFlagsTextsAndImages)
{
    // On either side the flag beats the images, and on the right it also beats the text, which in
    // turn beats the images. With the flag off and the names and text empty, that side gets no
    // item at all.
    const std::vector<BarCase> cases = {
        {"back only", true, "", "", false, "", "", "", "back_n", ""},
        {"nothing at all", false, "", "", false, "", "", "", "", ""},
        {"back and next", true, "", "", false, "", "", QStringLiteral("下一步"), "back_n", QStringLiteral("text:下一步")},
        {"text beats images", true, "", "", false, "rule_n.png", "rule_p.png", QStringLiteral("转账记录"), "back_n",
         QStringLiteral("text:转账记录")},
        {"add flag beats text", true, "", "", true, "", "", QStringLiteral("编辑"), "back_n", "img:add_n"},
        {"message and more", false, "message_n.png", "message_p.png", false, "more01_n.png", "more01_p.png", "",
         "message_n", "img:more01_n"},
        {"left flag beats images", true, "message_n.png", "message_p.png", false, "", "", "", "back_n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<TapCountingScreen>();
        screen->initCustomNavationBarWithLeftBool(c.leftBool, c.leftN, c.leftP, c.rightBool, c.rightN, c.rightP,
                                                  c.rightText);
        // Read after the call above, which is what creates the items.
        auto left = screen->leftCustomItem();
        auto right = screen->rightCustomItem();
        if (c.wantLeftImage.isEmpty()) {
            EXPECT_FALSE(screen->navigationItem().leftBarButtonItem);
        } else {
            // An assertion rather than an expectation, because the next lines go through the
            // pointer. A failure ends the whole test, so later rows do not run.
            ASSERT_TRUE(left);
            EXPECT_EQ(left->buttonView()->geometry(), QRect(0, 0, 20, 30));
            EXPECT_EQ(left->buttonView()->currentImage().isNull(), false);
        }
        if (c.wantRight.isEmpty()) {
            EXPECT_FALSE(screen->navigationItem().rightBarButtonItem);
        } else {
            ASSERT_TRUE(right);
            if (c.wantRight.startsWith("text:")) {
                // Skips the five characters of the "text:" mark, so "text:下一步" is compared as
                // "下一步". A text button is 60 wide, a picture button 20.
                EXPECT_EQ(right->buttonView()->currentTitle(), c.wantRight.mid(5));
                EXPECT_EQ(right->buttonView()->geometry(), QRect(0, 0, 60, 30));
            } else {
                // Shows that the flag won in the row "add flag beats text": 编辑 was passed in, yet
                // the button carries no title.
                EXPECT_TRUE(right->buttonView()->currentTitle().isEmpty());
                EXPECT_EQ(right->buttonView()->geometry(), QRect(0, 0, 20, 30));
            }
        }
    }
}

TEST_F(BaseScreenTest, TapsReachTheScreenThroughTheNavigationBar)
{
    // The screen has to sit in a navigation controller in the app's window, since the taps go to
    // buttons the bar really shows.
    auto root = std::make_shared<TapCountingScreen>();
    auto nav = platform::NavigationController::create(root);
    app().setRootViewController(nav);
    // Images on the left and the flag on the right, so one tap goes through an item of each kind.
    root->initCustomNavationBarWithLeftBool(false, "message_n.png", "message_p.png", true, "", "", "");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tap(root->leftCustomItem()->buttonView()));
    ASSERT_TRUE(tap(root->rightCustomItem()->buttonView()));
    EXPECT_EQ(root->left, 1);
    EXPECT_EQ(root->right, 1);

    // A root screen refuses a swipe back; a pushed one allows it.
    EXPECT_FALSE(root->gestureRecognizerShouldBegin(nullptr));
    // Asked straight after the push: the answer must already depend on the screen's place in the
    // stack, not on a finished transition.
    auto pushed = std::make_shared<TapCountingScreen>();
    nav->pushViewController(pushed, false);
    EXPECT_TRUE(pushed->gestureRecognizerShouldBegin(nullptr));
}

TEST_F(BaseScreenTest, ConfiguringAgainReplacesTheItems)
{
    auto screen = std::make_shared<TapCountingScreen>();
    screen->initCustomNavationBarWithLeftBool(false, "message_n.png", "message_p.png", false, "", "", "");
    auto first = screen->leftCustomItem();
    // Marks the old item, so that a badge carried over to its replacement would be noticed below.
    first->setBadgeValue(QStringLiteral("3"));
    // The same left images again, and a right item where there was none: the left one must still
    // be a new object.
    screen->initCustomNavationBarWithLeftBool(false, "message_n.png", "message_p.png", true, "", "", "");
    EXPECT_NE(screen->leftCustomItem(), first);
    EXPECT_FALSE(screen->leftCustomItem()->badge());
    EXPECT_TRUE(screen->rightCustomItem());
}

TEST_F(BaseScreenTest, BadgeShowsUpdatesBouncesAndGoes)
{
    // The item is made without a screen or a bar, so the badge's own rules are tested apart from
    // its placing in a window.
    auto item = CustomBarButtonItem::initBarButtonWithTarget("message_n.png", "message_p.png", {});
    item->setBadgeValue(QStringLiteral("3"));
    ASSERT_TRUE(item->badge());
    EXPECT_EQ(item->badge()->text(), "3");
    EXPECT_EQ(item->bounceCount(), 0);  // the first value shows without a bounce
    // One character: a circle whose diameter is the fitted text height plus the padding.
    const QRectF one = item->badgeFrame();
    EXPECT_DOUBLE_EQ(one.x(), 9);
    EXPECT_DOUBLE_EQ(one.y(), -9);
    EXPECT_DOUBLE_EQ(one.width(), one.height());
    // A corner radius of half the height turns the square frame into a circle.
    EXPECT_DOUBLE_EQ(item->badgeCornerRadius(), one.height() / 2);

    item->setBadgeValue(QStringLiteral("4"));
    EXPECT_EQ(item->bounceCount(), 1);
    item->setBadgeValue(QStringLiteral("4"));
    EXPECT_EQ(item->bounceCount(), 1);  // the same value does not bounce

    // Three characters need more width than the text is high, so the frame stops being square.
    item->setBadgeValue(QStringLiteral("128"));
    EXPECT_GT(item->badgeFrame().width(), item->badgeFrame().height());  // a capsule

    // Three ways to say "nothing to show": a zero, an empty string and no value. Setting "5"
    // before each gives the round a badge to lose.
    for (const std::optional<QString>& gone : {std::optional<QString>(QStringLiteral("0")),
                                               std::optional<QString>(QString()), std::optional<QString>()}) {
        item->setBadgeValue(QStringLiteral("5"));
        ASSERT_TRUE(item->badge());
        item->setBadgeValue(gone);
        // The badge need not be gone as soon as the value is set, so the check waits until the app
        // has settled.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(item->badge());
    }

    // With this switched off a zero counts as a value like the others and is shown.
    item->shouldHideBadgeAtZero = false;
    item->setBadgeValue(QStringLiteral("0"));
    ASSERT_TRUE(item->badge());
    EXPECT_EQ(item->badge()->text(), "0");
}

TEST_F(BaseScreenTest, BadgeIsShownWholeInTheBarAboveTheButton)
{
    auto root = std::make_shared<TapCountingScreen>();
    auto nav = platform::NavigationController::create(root);
    app().setRootViewController(nav);
    root->initCustomNavationBarWithLeftBool(false, "message_n.png", "message_p.png", false, "", "", "");
    auto item = root->leftCustomItem();
    item->setBadgeValue(QStringLiteral("7"));
    processEvents();
    platform::Label* badge = item->badge();
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->isVisible());
    // Same place relative to the button, and not cut off by it.
    const QPoint buttonInWindow = item->buttonView()->mapTo(window(), QPoint(0, 0));
    const QPoint badgeInWindow = badge->mapTo(window(), QPoint(0, 0));
    EXPECT_EQ(badgeInWindow - buttonInWindow, QPoint(9, -9));
    // Qt clips a child widget to its parent's rectangle. As a child of the button, a badge
    // starting at y = -9 would lose its top nine pixels.
    EXPECT_FALSE(item->buttonView()->isAncestorOf(badge));

    // The badge covers the button's middle: a finger landing there still opens what the button does.
    const QPoint middle = buttonInWindow + item->buttonView()->rect().center();
    // Checks the premise of the click. The middle of the 20 × 30 button is (9, 14), and the badge
    // starts at (9, -9), so it covers that point once it is at least 24 high.
    ASSERT_TRUE(badge->geometry().contains(badge->parentWidget()->mapFrom(window(), middle)));
    // Finds the widget a real pointer would meet there. Clicking the button directly would pass
    // even if the badge swallowed the tap.
    QWidget* hit = window()->childAt(middle);
    ASSERT_TRUE(hit);
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window(), middle));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(root->left, 1);

    // A pushed screen takes the bar: the badge goes with its button.
    nav->pushViewController(std::make_shared<TapCountingScreen>(), false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(badge->isVisible());
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    // Asks the item for its badge again instead of using the earlier pointer, so the check also
    // holds if the label was made anew.
    EXPECT_TRUE(item->badge()->isVisible());
}

TEST_F(BaseScreenTest, PlaceholdersCentreOnTheScreenAndChangeTextInPlace)
{
    // The frame differs from the screen on purpose: centred by its own size, the picture would lie
    // around (100, 100) instead of (160, 234).
    ui::NoResurceView empty(QRectF(0, 100, 200, 300), QStringLiteral("暂无消息"));
    const QRectF image = QRectF(empty.imageView()->geometry());
    // W/3 × H/7 centred at (W/2, H/2 − 50) of the 320 × 568 screen, whatever the view's frame.
    EXPECT_NEAR(image.center().x(), 160, 1);
    EXPECT_NEAR(image.center().y(), 284 - 50, 1);
    EXPECT_NEAR(image.width(), 320.0 / 3, 1);
    EXPECT_NEAR(image.height(), 568.0 / 7, 1);
    EXPECT_EQ(empty.messageLabel()->text(), QStringLiteral("暂无消息"));
    EXPECT_NEAR(empty.messageLabel()->geometry().center().y(), image.bottom() + 20, 1);

    // Kept to prove that the new text goes into the same label and no second one is laid over it.
    platform::Label* label = empty.messageLabel();
    empty.initWithT(QStringLiteral("您还没有客户，快去添加吧"));
    EXPECT_EQ(empty.messageLabel(), label);
    EXPECT_EQ(label->text(), QStringLiteral("您还没有客户，快去添加吧"));
    EXPECT_EQ(QRectF(empty.imageView()->geometry()), image);

    // The "more" row's cell is the plain system cell.
    ui::MoreCell more;
    EXPECT_EQ(more.reuseIdentifier(), QStringLiteral("MoreCell"));
    EXPECT_EQ(more.style(), platform::TableViewCellStyle::Default);

    ui::wifiView wifi(QRectF(0, 0, 320, 568));
    EXPECT_EQ(wifi.messageLabel()->text(), QStringLiteral("网络异常，请检查网络"));
    EXPECT_EQ(wifi.reloadButton()->currentTitle(), QStringLiteral("重新加载"));
    // The tolerance is wider here because QRect::bottom() is top + height - 1, one pixel short of
    // the real edge, and rounding comes on top of that.
    EXPECT_NEAR(wifi.reloadButton()->geometry().center().y(), wifi.messageLabel()->geometry().bottom() + 30, 1.5);
}

TEST_F(BaseScreenTest, ReloadAsksTheDelegateEveryTimeAndNothingWithoutOne)
{
    struct Reloader : ui::wifiBtnDelegate {
        int count = 0;
        void wifiBtnDelegateResult() override { ++count; }
    };
    ui::wifiView wifi(QRectF(0, 0, 320, 568), window());
    wifi.show();
    wifi.reloadButton()->sendActions();  // no delegate: nothing happens
    auto reloader = std::make_shared<Reloader>();
    // The view gets a weak pointer, so the test stays the owner and the reset below really
    // destroys the delegate.
    wifi.setDelegate(std::weak_ptr<ui::wifiBtnDelegate>(reloader));
    ASSERT_TRUE(tap(wifi.reloadButton()));
    ASSERT_TRUE(tap(wifi.reloadButton()));
    EXPECT_EQ(reloader->count, 2);
    reloader.reset();
    wifi.reloadButton()->sendActions();  // a delegate that is gone is not called
}

}  // namespace
