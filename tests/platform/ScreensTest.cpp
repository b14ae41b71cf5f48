// The layer's screens driven as a phone would: a two-screen example with push and pop, an alert
// with its delegate, the progress indicator's timing and a text field's delegate.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/kits/Analytics.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/core/Timer.h"
#include "platform/views/View.h"

#include <QTest>
#include <QTimer>

using namespace platform;
using namespace qorvtest;

namespace {

std::vector<std::string>* g_events = nullptr;

// Records its lifecycle as "<name>.<event>".
class RecordingScreen : public ViewController {
public:
    explicit RecordingScreen(std::string name) : m_name(std::move(name)) { setTitle(QString::fromStdString(m_name)); }
    std::function<void(RecordingScreen&)> onLoad;
    int lateCallbacks = 0;

protected:
    void viewDidLoad() override
    {
        log("load");
        if (onLoad) onLoad(*this);
    }
    void viewWillAppear(bool) override { log("willAppear"); }
    void viewDidAppear(bool) override { log("didAppear"); }
    void viewWillDisappear(bool) override { log("willDisappear"); }
    void viewDidDisappear(bool) override { log("didDisappear"); }

private:
    void log(const char* what)
    {
        if (g_events) g_events->push_back(m_name + "." + what);
    }
    std::string m_name;
};

// Names the page its visits are counted under, and when they count.
class CountedScreen : public ViewController {
public:
    CountedScreen(const QString& page, bool onceShown) : m_page(page) { setPageCountedOnceShown(onceShown); }

protected:
    QString analyticsPageName() const override { return m_page; }

private:
    QString m_page;
};

class ScreensTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        g_events = &events;
    }
    void TearDown() override
    {
        g_events = nullptr;
        AppFixture::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(ScreensTest, PushAndPopTellEachScreenInPhoneOrder)
{
    auto first = std::make_shared<RecordingScreen>("first");
    auto nav = NavigationController::create(first);
    app().setRootViewController(nav);
    EXPECT_EQ(events, (std::vector<std::string>{"first.load", "first.willAppear", "first.didAppear"}));

    events.clear();
    auto second = std::make_shared<RecordingScreen>("second");
    nav->pushViewController(second, true);
    EXPECT_EQ(events, (std::vector<std::string>{"second.load", "first.willDisappear", "second.willAppear",
                                                "first.didDisappear", "second.didAppear"}));
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_EQ(second->navigationController(), nav);
    // The pushed screen sits under the bar, laid out from its own y = 0.
    EXPECT_EQ(second->view()->geometry().top(), NavigationController::kTopHeight);
    EXPECT_TRUE(findButton("返回")) << "a pushed screen without its own left item gets a back button";

    events.clear();
    ASSERT_TRUE(tapButton("返回"));
    EXPECT_EQ(events, (std::vector<std::string>{"second.willDisappear", "first.willAppear", "second.didDisappear",
                                                "first.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(second->parentViewController());
}

TEST_F(ScreensTest, VisitsAreCountedUnderTheNamedPageAtTheChosenMoment)
{
    Analytics::reset();
    auto root = std::make_shared<CountedScreen>(QStringLiteral("根"), false);
    auto nav = NavigationController::create(root);
    app().setRootViewController(nav);
    EXPECT_EQ(Analytics::events(), QStringList{QStringLiteral("begin 根")});

    // The root's visit ends as it starts to go; the pushed one's begins once it is fully shown.
    Analytics::reset();
    nav->pushViewController(std::make_shared<CountedScreen>(QStringLiteral("详情"), true), true);
    EXPECT_EQ(Analytics::events(), (QStringList{QStringLiteral("end 根"), QStringLiteral("begin 详情")}));

    // A screen that names no page is not counted; the one it covers ends once fully covered.
    Analytics::reset();
    nav->pushViewController(std::make_shared<ViewController>(), true);
    nav->popViewController(true);
    EXPECT_EQ(Analytics::events(), (QStringList{QStringLiteral("end 详情"), QStringLiteral("begin 详情")}));

    // Back to the root: its visit begins before the leaving screen's, counted once gone, ends.
    Analytics::reset();
    nav->popViewController(true);
    EXPECT_EQ(Analytics::events(), (QStringList{QStringLiteral("begin 根"), QStringLiteral("end 详情")}));
}

TEST_F(ScreensTest, PopToRootAndPresentationKeepAppearanceBalanced)
{
    auto root = std::make_shared<RecordingScreen>("root");
    auto nav = NavigationController::create(root);
    app().setRootViewController(nav);
    nav->pushViewController(std::make_shared<RecordingScreen>("a"), false);
    nav->pushViewController(std::make_shared<RecordingScreen>("b"), false);
    events.clear();
    auto popped = nav->popToRootViewController(true);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"b.willDisappear", "root.willAppear", "b.didDisappear", "root.didAppear"}))
        << "a screen in the middle of the stack was not visible and is told nothing";

    events.clear();
    auto modal = std::make_shared<RecordingScreen>("modal");
    root->presentViewController(modal, true);
    EXPECT_EQ(modal->view()->geometry(), QRect(0, 0, 320, 568));
    modal->dismissViewController(true);
    EXPECT_EQ(events, (std::vector<std::string>{"modal.load", "modal.willAppear", "modal.didAppear",
                                                "modal.willDisappear", "modal.didDisappear"}));
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ScreensTest, LateCallbackReachesPoppedScreenSafely)
{
    auto root = std::make_shared<RecordingScreen>("root");
    auto nav = NavigationController::create(root);
    app().setRootViewController(nav);
    auto detail = std::make_shared<RecordingScreen>("detail");
    nav->pushViewController(detail, true);
    // A request in flight holds its screen, as the HTTP client does, and answers after the pop.
    std::weak_ptr<RecordingScreen> watch = detail;
    QTimer::singleShot(0, [held = std::shared_ptr<RecordingScreen>(detail)] {
        held->lateCallbacks++;
        held->view()->setBackgroundColor(Qt::red);  // touching its widgets must be safe
        ProgressHUD::dismiss();
    });
    ProgressHUD::show("请稍候...");
    nav->popViewController(true);
    detail.reset();
    EXPECT_FALSE(watch.expired()) << "the pending callback keeps the screen alive";
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(watch.expired()) << "once the callback ran, the screen goes";
    EXPECT_FALSE(hudVisible());
}

class AlertRecorder : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override { clicks.push_back({alert.tag(), index}); }
    std::vector<std::pair<int, int>> clicks;
};

TEST_F(ScreensTest, AlertTellsItsDelegateTheTappedIndex)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    auto recorder = std::make_shared<AlertRecorder>();
    struct Case {
        QString cancel;
        QStringList others;
        QString tapped;
        int expected;
    };
    const std::vector<Case> cases = {
        {"取消", {"确定"}, "取消", 0},
        {"取消", {"确定"}, "确定", 1},
        {"取消", {"拍照", "从相册选择"}, "从相册选择", 2},
        {"", {"确定"}, "确定", 0},
        {"确定", {}, "确定", 0},
    };
    int tag = 0;
    for (const auto& c : cases) {
        auto alert = AlertView::create("提示", "网络错误,请稍后重试", recorder, c.cancel, c.others);
        alert->setTag(++tag);
        alert->show();
        ASSERT_TRUE(alertShown());
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        ASSERT_TRUE(tapButton(c.tapped, alert->widget())) << c.tapped.toStdString();
        ASSERT_EQ(recorder->clicks.size(), size_t(tag));
        EXPECT_EQ(recorder->clicks.back(), std::make_pair(tag, c.expected)) << c.tapped.toStdString();
        EXPECT_FALSE(alertShown());
    }
    // A delegate that is gone is simply not told.
    auto gone = std::make_shared<AlertRecorder>();
    auto alert = AlertView::create("提示", "", gone, "确定");
    alert->show();
    gone.reset();
    EXPECT_TRUE(tapAlertButton("确定"));
}

// The alert boxes the broker sees in the window, oldest first, each as "title/message".
QStringList alertBoxesShown()
{
    QStringList shown;
    for (QWidget* w : window()->findChildren<QWidget*>(QStringLiteral("alert"))) {
        if (!w->isVisible()) continue;
        auto* title = w->findChild<Label*>(QStringLiteral("alertTitle"));
        auto* message = w->findChild<Label*>(QStringLiteral("alertMessage"));
        shown << (title ? title->text() : QString()) + "/" + (message ? message->text() : QString());
    }
    return shown;
}

// One cause, one alert: a second alert asking what the one up asks is not stacked on it, and
// the one answer reaches both callers. Its neighbours stack as before: other words, other buttons,
// and the same alert again once the first was answered.
TEST_F(ScreensTest, AnAlertAskingWhatTheOneUpAsksJoinsItAndHearsTheSameAnswer)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    const QString network = QStringLiteral("网络错误,请稍后重试");
    struct Neighbour {
        const char* name;
        QString title, message, cancel;
        QStringList others;
        int boxes;  // shown over the network alert
    };
    const std::vector<Neighbour> neighbours = {
        {"the same words and button", "提示", network, "确定", {}, 1},
        {"another message", "提示", "所选收入不可提现", "确定", {}, 2},
        {"another title", "转账申请提交成功!", network, "确定", {}, 2},
        {"the same words with a retry", "提示", network, "取消", {"重试"}, 2},
        {"the same button as another kind", "提示", network, "", {"确定"}, 2},
    };
    for (const Neighbour& n : neighbours) {
        SCOPED_TRACE(n.name);
        int firstAnswers = 0, secondAnswers = 0;
        auto first = AlertView::create("提示", network, nullptr, "确定");
        first->onClick = [&](int) { ++firstAnswers; };
        first->show();
        auto second = AlertView::create(n.title, n.message, nullptr, n.cancel, n.others);
        second->onClick = [&](int) { ++secondAnswers; };
        second->show();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(alertBoxesShown().size(), n.boxes) << alertBoxesShown().join(" | ").toStdString();
        EXPECT_TRUE(second->isVisible());
        // The broker answers every box on screen, one tap each.
        for (int box = 0; box < n.boxes; ++box) ASSERT_TRUE(tapAlertButtonAtIndex(0));
        EXPECT_TRUE(alertBoxesShown().isEmpty());
        EXPECT_EQ(firstAnswers, 1);
        EXPECT_EQ(secondAnswers, 1);
    }

    // Closed, the same alert shows again.
    AlertView::create("提示", network, nullptr, "确定")->show();
    ASSERT_TRUE(tapAlertButton("确定"));
    AlertView::create("提示", network, nullptr, "确定")->show();
    EXPECT_EQ(alertBoxesShown(), QStringList{"提示/" + network});
    ASSERT_TRUE(tapAlertButton("确定"));

    // Callers with something to do on an answer each do it, told the button tapped, with their
    // own alert (its tag).
    auto recorder = std::make_shared<AlertRecorder>();
    int popped = 0;
    auto withDelegate = AlertView::create("提示", network, recorder, "取消", {"重试"});
    withDelegate->setTag(7);
    withDelegate->show();
    auto withBlock = AlertView::create("提示", network, nullptr, "取消", {"重试"});
    withBlock->onClick = [&](int index) { popped += index == 1; };
    withBlock->show();
    EXPECT_EQ(alertBoxesShown().size(), 1);
    ASSERT_TRUE(tapAlertButton("重试"));
    EXPECT_EQ(recorder->clicks, (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_EQ(popped, 1);
    EXPECT_FALSE(withBlock->isVisible());
}

// The alert up goes without an answer (its caller took it away): one that joined it still waits
// for the broker's answer, so it shows in its place. One whose caller takes it away leaves the
// other alone.
TEST_F(ScreensTest, AJoinedAlertOutlivesTheOneItJoinedAndLeavesItAlone)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    std::vector<int> answers(3, -1);
    std::vector<std::shared_ptr<AlertView>> alerts;
    for (int i = 0; i < 3; ++i) {
        alerts.push_back(AlertView::create("提示", "网络错误,请稍后重试", nullptr, "确定"));
        alerts.back()->onClick = [&answers, i](int index) { answers[size_t(i)] = index; };
        alerts.back()->show();
    }
    alerts[0]->dismiss();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(alertBoxesShown().size(), 1);
    EXPECT_TRUE(alerts[1]->isVisible());
    EXPECT_TRUE(alerts[2]->isVisible());
    alerts[2]->dismiss();
    EXPECT_EQ(alertBoxesShown().size(), 1);
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_EQ(answers, (std::vector<int>{-1, 0, -1}));
    EXPECT_TRUE(alertBoxesShown().isEmpty());
}

// Return answers an alert with its one answer, Escape cancels it; where there is no obvious
// answer the key does nothing and the alert stays. The keys typed in the field behind it answer it.
TEST_F(ScreensTest, ReturnAndEscapeAnswerTheAlertOnTop)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    auto recorder = std::make_shared<AlertRecorder>();
    auto* field = new TextField(QRectF(0, 100, 200, 40), app().window());
    field->show();
    field->becomeFirstResponder();
    struct Case {
        QString cancel;
        QStringList others;
        Qt::Key key;
        int expected;  // -1: the alert stays
    };
    const std::vector<Case> cases = {
        {"取消", {"确定"}, Qt::Key_Return, 1},
        {"取消", {"确定"}, Qt::Key_Enter, 1},
        {"取消", {"确定"}, Qt::Key_Escape, 0},
        {"", {"确定"}, Qt::Key_Return, 0},
        {"", {"确定"}, Qt::Key_Escape, 0},
        {"确定", {}, Qt::Key_Return, 0},
        {"取消", {"拍照", "从相册选择"}, Qt::Key_Return, -1},
        {"取消", {"拍照", "从相册选择"}, Qt::Key_Escape, 0},
        {"", {"拍照", "从相册选择"}, Qt::Key_Escape, -1},
    };
    for (const auto& c : cases) {
        recorder->clicks.clear();
        auto alert = AlertView::create("提示", "", recorder, c.cancel, c.others);
        alert->show();
        QTest::keyClick(field, c.key);
        if (c.expected < 0) {
            EXPECT_TRUE(alert->isVisible()) << c.others.join(',').toStdString();
            EXPECT_TRUE(recorder->clicks.empty());
            alert->dismiss();
        } else {
            ASSERT_EQ(recorder->clicks.size(), 1u) << c.cancel.toStdString() << " " << int(c.key);
            EXPECT_EQ(recorder->clicks.back().second, c.expected);
            EXPECT_FALSE(alert->isVisible());
        }
    }

    // A sheet has no default answer: Return leaves it, Escape cancels it.
    int tapped = -1;
    auto sheet = ActionSheet::create(QStringLiteral("分享到"), nullptr, QStringLiteral("取消"), QString(),
                                     {QStringLiteral("短信"), QStringLiteral("QQ")});
    sheet->onClick = [&tapped](int index) { tapped = index; };
    sheet->show();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(tapped, sheet->cancelButtonIndex());
}

TEST_F(ScreensTest, ProgressMarksStayForTheirTextLength)
{
    app().setRootViewController(std::make_shared<RecordingScreen>("root"));
    struct Case {
        QString text;
        bool success;
    };
    for (const Case& c : {Case{"已保存", true}, Case{"网络错误,请稍后重试", false}, Case{"", true}}) {
        if (c.success) ProgressHUD::showSuccessWithStatus(c.text);
        else ProgressHUD::showErrorWithStatus(c.text);
        const double stays = 0.06 * double(c.text.size()) + 0.5;
        EXPECT_EQ(hudKind(), c.success ? "success" : "error");
        EXPECT_FALSE(ProgressHUD::isBlocking()) << "marks let touches through";
        advance(stays - 0.01);
        EXPECT_TRUE(hudVisible()) << c.text.toStdString();
        advance(0.02);
        EXPECT_FALSE(hudVisible()) << c.text.toStdString();
    }
    // A spinner stays until dismissed and blocks input; a new mark replaces it.
    ProgressHUD::show("请稍候...");
    advance(60);
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_TRUE(ProgressHUD::isBlocking());
    ProgressHUD::showErrorWithStatus("失败");
    advance(ProgressHUD::displayDuration("失败") + 0.01);
    EXPECT_FALSE(hudVisible());
}

class DigitsOnly : public TextFieldDelegate {
public:
    bool textFieldShouldChangeCharacters(TextField& field, int start, int length, const QString& replacement) override
    {
        asked.push_back({start, length});
        QString next = field.text();
        next.replace(start, length, replacement);
        for (QChar c : replacement)
            if (!c.isDigit()) return false;
        return next.size() <= 4;
    }
    std::vector<std::pair<int, int>> asked;
};

TEST_F(ScreensTest, TextFieldDelegateJudgesEveryChange)
{
    auto root = std::make_shared<RecordingScreen>("root");
    DigitsOnly delegate;
    TextField* field = nullptr;
    root->onLoad = [&](RecordingScreen& s) {
        field = new TextField(QRectF(10, 10, 200, 30), s.view());
        field->setPlaceholderText("验证码");
        field->setDelegate(&delegate);
    };
    app().setRootViewController(root);
    ASSERT_TRUE(field);
    typeInto(findTextField("验证码"), "1a2b3");
    EXPECT_EQ(field->text(), "123");
    typeInto(field, "45");  // the fifth digit would pass the limit
    EXPECT_EQ(field->text(), "1234");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(delegate.asked.back(), std::make_pair(3, 1)) << "backspace asks to replace the last character";
    field->setDelegate(nullptr);
}

TEST_F(ScreensTest, TimersFollowTheFakeClockAndStopWhenInvalidated)
{
    int ticks = 0;
    auto repeating = Timer::scheduled(1.0, true, [&](Timer& t) {
        if (++ticks == 3) t.invalidate();
    });
    int once = 0;
    Timer::after(2.5, [&] { ++once; });
    advance(0.999);
    EXPECT_EQ(ticks, 0);
    advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(repeating->isValid());
}

TEST_F(ScreensTest, ObserversThatDiedAreNeverCalled)
{
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(owner), "LOGINOUT",
                                                    [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("LOGINOUT");
    owner.reset();
    NotificationCenter::defaultCenter().post("LOGINOUT");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("LOGINOUT"), 0);
}

}  // namespace

TEST_F(ScreensTest, EachSpinnerIsEndedOnlyByItsOwnTicket)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    // Two screens load at once; whichever answer comes first, the other one still shows it loads.
    for (const bool olderFirst : {true, false}) {
        const ProgressHUD::Ticket home = ProgressHUD::show("请稍候...");
        const ProgressHUD::Ticket clients = ProgressHUD::show("拼命加载中");
        EXPECT_EQ(hudStatus(), "拼命加载中") << "the newest spinner shows";
        ProgressHUD::dismiss(olderFirst ? home : clients);
        EXPECT_EQ(hudKind(), "spinner");
        EXPECT_EQ(hudStatus(), olderFirst ? "拼命加载中" : "请稍候...");
        ProgressHUD::dismiss(olderFirst ? home : clients);  // twice changes nothing
        EXPECT_TRUE(hudVisible());
        ProgressHUD::dismiss(olderFirst ? clients : home);
        EXPECT_FALSE(hudVisible());
        EXPECT_FALSE(ProgressHUD::isPending(home) || ProgressHUD::isPending(clients));
    }
    ProgressHUD::dismiss(ProgressHUD::Ticket(0));
    EXPECT_FALSE(hudVisible());
}

TEST_F(ScreensTest, AMarkEndsTheSpinnersOutAndANewSpinnerReplacesIt)
{
    app().setRootViewController(NavigationController::create(std::make_shared<RecordingScreen>("root")));
    const ProgressHUD::Ticket first = ProgressHUD::show("请稍候...");
    const ProgressHUD::Ticket second = ProgressHUD::show("请稍候...");
    ProgressHUD::showSuccessWithStatus("添加成功");
    EXPECT_FALSE(ProgressHUD::isPending(first) || ProgressHUD::isPending(second));
    ProgressHUD::dismiss(first);
    EXPECT_EQ(hudStatus(), "添加成功") << "a spinner the mark ended cannot take it down";
    const ProgressHUD::Ticket again = ProgressHUD::show("加载中...");
    EXPECT_EQ(hudKind(), "spinner") << "a new request shows that it works";
    advance(60);
    EXPECT_EQ(hudStatus(), "加载中...") << "the mark's time does not end a later spinner";
    ProgressHUD::dismiss(again);
    EXPECT_FALSE(hudVisible());

    // Leaving a full-screen page ends whatever is out.
    ProgressHUD::show("a");
    ProgressHUD::show("b");
    ProgressHUD::dismiss();
    EXPECT_FALSE(hudVisible());
}
