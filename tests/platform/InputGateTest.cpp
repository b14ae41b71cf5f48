// Keys and clicks reach only what a person sees and means: Tab, Space, Return and typing go to the
// screen on top (never to a screen presented over, a form a view lies over, or anything under an
// alert or a blocking spinner), and the second click of a double-click stays with the control the
// first press took. The focus stays where the broker left it: a switch to another program's window
// and back neither moves it nor ends or begins an edit, and a screen shown again (after a pop, a
// dismissal, a closed alert) gives it back to the field that had it. Every key and click goes to the
// window as the window system hands it over.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QApplication>
#include <QTest>

using namespace platform;
using namespace qorvtest;

namespace {

// Counts the Returns that reach its fields, and the edits begun and ended.
class Returns : public TextFieldDelegate {
public:
    bool textFieldShouldReturn(TextField&) override
    {
        ++count;
        return true;
    }
    void textFieldDidBeginEditing(TextField&) override { ++began; }
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    int count = 0;
    int began = 0;
    int ended = 0;
};

// A screen with a column of fields, 50 points apart from y = 20.
class FormScreen : public ViewController {
public:
    FormScreen(const QString& name, int fields, Returns* returns) : m_name(name), m_fieldCount(fields), m_returns(returns) {}
    std::vector<TextField*> fields;

protected:
    void viewDidLoad() override
    {
        for (int i = 0; i < m_fieldCount; ++i) {
            auto* f = new TextField(QRectF(20, 20 + 50 * i, 280, 36), view());
            f->setPlaceholderText(QStringLiteral("%1%2").arg(m_name).arg(i + 1));
            f->setDelegate(m_returns);
            fields.push_back(f);
        }
    }

private:
    QString m_name;
    int m_fieldCount;
    Returns* m_returns;
};

class InputGateTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        under = std::make_shared<FormScreen>(QStringLiteral("under"), 2, &returns);
        nav = NavigationController::create(under);
        app().setRootViewController(nav);
        app().window()->activateWindow();
        processEvents();
    }
    void TearDown() override
    {
        nav.reset();
        under.reset();
        AppFixture::TearDown();
    }
    // Where Tab (or Shift+Tab) after Tab leaves the focus.
    static std::vector<std::string> walk(const std::vector<Qt::KeyboardModifiers>& presses)
    {
        std::vector<std::string> out;
        for (Qt::KeyboardModifiers m : presses) {
            key(Qt::Key_Tab, m);
            out.push_back(focusedField().toStdString());
        }
        return out;
    }

    Returns returns;
    std::shared_ptr<FormScreen> under;
    std::shared_ptr<NavigationController> nav;
};

using Names = std::vector<std::string>;
constexpr Qt::KeyboardModifiers kTab = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kBack = Qt::ShiftModifier;

TEST_F(InputGateTest, TabAndReturnStayOnTheScreenOnTop)
{
    // The broker was typing on the screen below when another was presented over it.
    ASSERT_TRUE(tap(under->fields[0]));
    typeInto(under->fields[0], QStringLiteral("ab"));
    ASSERT_EQ(focusedField().toStdString(), "under1");
    auto over = std::make_shared<FormScreen>(QStringLiteral("over"), 2, &returns);
    under->presentViewController(over, false);
    ASSERT_TRUE(waitUntilIdle());

    // The screen on top takes the keys: typing at once lands in its first field.
    EXPECT_EQ(focusedField().toStdString(), "over1");
    key(Qt::Key_X);
    EXPECT_EQ(over->fields[0]->text().toStdString(), "x");
    EXPECT_EQ(under->fields[0]->text().toStdString(), "ab");

    // Keys that a covered field still holds (given to it from code) reach nothing under the
    // screen on top; Tab moves to the screen on top, as from nowhere, and around it.
    under->fields[0]->setFocus();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_X}) key(k);
    EXPECT_EQ(under->fields[0]->text().toStdString(), "ab");
    EXPECT_EQ(returns.count, 0);
    EXPECT_EQ(walk({kTab, kTab, kTab, kBack, kBack}), Names({"over1", "over2", "over1", "over2", "over1"}));
    // Tab selected the field's text, so the key typed replaces it.
    key(Qt::Key_Y);
    key(Qt::Key_Return);
    EXPECT_EQ(over->fields[0]->text().toStdString(), "y");
    EXPECT_EQ(returns.count, 1);

    // A view laid over the whole of a screen's form (as the tab container lies over the login
    // form) covers it as well: from nothing, Shift+Tab too finds only the fields on top.
    over->fields[0]->clearFocus();
    auto* cover = new View(QRectF(0, 0, over->view()->width(), over->view()->height()), over->view());
    cover->setBackgroundColor(Qt::white);
    auto* coverField = new TextField(QRectF(20, 300, 280, 36), cover);
    coverField->setPlaceholderText(QStringLiteral("cover"));
    cover->show();
    EXPECT_EQ(walk({kBack, kBack, kTab}), Names({"cover", "cover", "cover"}));

    // Once the screen on top goes, the one below takes the keys again, from the field that had
    // them when the other screen came over it.
    over->dismissViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(focusedField().toStdString(), "under1");
    EXPECT_EQ(walk({kTab, kTab, kBack}), Names({"under2", "under1", "under2"}));
    key(Qt::Key_Return);
    EXPECT_EQ(returns.count, 2);
}

TEST_F(InputGateTest, ABlockingSpinnerOrAnAlertHoldsTheKeysFromTheScreenUnderIt)
{
    ASSERT_TRUE(tap(under->fields[1]));
    typeInto(under->fields[1], QStringLiteral("ab"));
    auto pressAll = [] {
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Tab}) key(k);
        key(Qt::Key_Tab, Qt::ShiftModifier);
    };

    const ProgressHUD::Ticket blocking = ProgressHUD::show(QStringLiteral("请稍候..."), true);
    pressAll();
    EXPECT_EQ(under->fields[1]->text().toStdString(), "ab");
    EXPECT_EQ(returns.count, 0);
    EXPECT_EQ(focusedField().toStdString(), "under2") << "the field keeps its focus for when the spinner ends";
    ProgressHUD::dismiss(blocking);

    // An alert takes Return itself; nothing else reaches the field behind it.
    auto alert = AlertView::create(QStringLiteral("提示"), QStringLiteral("已保存"), nullptr, QStringLiteral("确定"));
    alert->show();
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_X, Qt::Key_Tab}) key(k);
    key(Qt::Key_Return);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(under->fields[1]->text().toStdString(), "ab");
    EXPECT_EQ(returns.count, 0);

    // A spinner that lets touches through lets the keys through too.
    const ProgressHUD::Ticket light = ProgressHUD::show(QString(), false);
    key(Qt::Key_X);
    key(Qt::Key_Return);
    EXPECT_EQ(under->fields[1]->text().toStdString(), "abx");
    EXPECT_EQ(returns.count, 1);
    ProgressHUD::dismiss(light);
}

TEST_F(InputGateTest, ASwitchToAnotherWindowNeitherEndsNorBeginsEditing)
{
    TextField* phone = under->fields[0];
    ASSERT_TRUE(tap(phone));
    QTest::keyClicks(phone, "138");
    key(Qt::Key_Left);
    ASSERT_EQ(returns.began, 1);
    ASSERT_TRUE(visitAnotherWindow());
    EXPECT_EQ(focusedField().toStdString(), "under1");
    EXPECT_EQ(returns.began, 1);
    EXPECT_EQ(returns.ended, 0);
    key(Qt::Key_0);
    EXPECT_EQ(phone->text().toStdString(), "1308") << "the caret stayed where it was";

    // Resigned, or its screen left, while another program has the keys (on a server's answer),
    // the field ends its edit all the same.
    ASSERT_TRUE(visitAnotherWindow([&] { phone->resignFirstResponder(); }));
    EXPECT_EQ(returns.ended, 1);
    EXPECT_EQ(focusedField().toStdString(), "nothing");
    ASSERT_TRUE(tap(under->fields[1]));
    ASSERT_EQ(returns.began, 2);
    ASSERT_TRUE(visitAnotherWindow([&] { nav->pushViewController(std::make_shared<FormScreen>("next", 1, nullptr), false); }));
    EXPECT_EQ(returns.ended, 2);
}

TEST_F(InputGateTest, ComingBackToTheWindowLeavesTheFocusWhereItWas)
{
    struct Case {
        const char* label;
        int tapped;  // the field of the screen below tapped first, or -1 for none
        bool covered;  // another screen is presented over it
        const char* focused;
    } cases[] = {
        {"nothing on a form", -1, false, "nothing"},
        // The screen presented over the form took the keys as it came.
        {"nothing, a form under another screen", -1, true, "over1"},
        {"a field on top", 1, false, "under2"},
        {"a field under another screen", 1, true, "over1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.tapped >= 0) ASSERT_TRUE(tap(under->fields[c.tapped]));
        else if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        if (c.covered) {
            under->presentViewController(std::make_shared<FormScreen>("over", 2, &returns), false);
            processEvents();
        }
        const int began = returns.began;
        ASSERT_TRUE(visitAnotherWindow());
        EXPECT_EQ(focusedField().toStdString(), c.focused);
        EXPECT_EQ(returns.began, began) << "no field began an edit nobody asked for";
        if (c.covered) {
            under->dismissViewController(false);
            processEvents();
        }
    }
}

TEST_F(InputGateTest, AScreenShownAgainGivesTheFocusBackToTheFieldThatHadIt)
{
    ASSERT_TRUE(tap(under->fields[1]));
    QTest::keyClicks(under->fields[1], "ab");
    // Another screen opens (as a row's tap opens one) and the broker types there, then goes back.
    auto next = std::make_shared<FormScreen>(QStringLiteral("next"), 1, &returns);
    nav->pushViewController(next, false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tap(next->fields[0]));
    key(Qt::Key_Y);
    ASSERT_TRUE(tap(findButton(QStringLiteral("返回"))));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(focusedField().toStdString(), "under2");
    key(Qt::Key_X);
    EXPECT_EQ(under->fields[1]->text().toStdString(), "abx");
    EXPECT_EQ(walk({kTab}), Names({"under1"}));

    // An alert's text takes no focus from a click: once the alert is answered, the keys go to the
    // field behind it again.
    auto alert = AlertView::create(QStringLiteral("提示"), QStringLiteral("银行卡号与确认卡号不一致"), nullptr,
                                   QStringLiteral("确定"));
    alert->show();
    ASSERT_TRUE(clickAt(findLabel(QStringLiteral("银行卡号与确认卡号不一致")), QPoint(10, 5), Qt::LeftButton));
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(focusedField().toStdString(), "under1");
    key(Qt::Key_X);
    EXPECT_EQ(under->fields[0]->text().toStdString(), "x");
}

// A screen with one button at the same place as every other such screen.
class ButtonScreen : public ViewController {
public:
    explicit ButtonScreen(std::function<void()> action) : m_action(std::move(action)) {}
    Button* button = nullptr;

protected:
    void viewDidLoad() override
    {
        button = new Button(QRectF(60, 200, 200, 44), view());
        button->setTitle(QStringLiteral("下一步"));
        button->addTarget([this] { m_action(); });
    }

private:
    std::function<void()> m_action;
};

TEST_F(InputGateTest, TheSecondClickOfADoubleClickStaysWithTheControlTheFirstPressTook)
{
    // Each screen's button opens the next, at the same place.
    int taps = 0;
    std::function<void()> openNext = [&] {
        ++taps;
        nav->pushViewController(std::make_shared<ButtonScreen>(openNext), false);
    };
    auto first = std::make_shared<ButtonScreen>(openNext);
    nav->pushViewController(first, false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(doubleClick(first->button));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(taps, 1) << "the screen the first click opened took the second";
    EXPECT_EQ(nav->viewControllers().size(), 3u);

    // Back, double-clicked, goes back one screen.
    nav->pushViewController(std::make_shared<ButtonScreen>(openNext), false);
    ASSERT_EQ(nav->viewControllers().size(), 4u);
    ASSERT_TRUE(doubleClick(findButton(QStringLiteral("返回"))));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 3u);

    // A control that stays where it was takes both clicks, as two taps.
    int counted = 0;
    auto* counter = new Button(QRectF(60, 300, 200, 44), nav->topViewController()->view());
    counter->setTitle(QStringLiteral("+1"));
    counter->addTarget([&] { ++counted; });
    counter->show();
    ASSERT_TRUE(doubleClick(counter));
    EXPECT_EQ(counted, 2);
}

}  // namespace
