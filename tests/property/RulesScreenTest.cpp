// The rules screen against the devserver: the rules text, a refusal's message, every fault of the
// exchange, and a long text that scrolls.
#include "../ui/ServerFixture.h"
#include "harness/Ui.h"
#include "harness/Services.h"
#include "platform/kits/Analytics.h"
#include "platform/lists/ScrollView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "property/detail/DetailViewController.h"

#include <QFontMetrics>
#include <QJsonArray>

using namespace qorvtest;
using property::DetailViewController;
using property::RulesOutcome;

namespace {

// Runs the real screen over a real HTTP client, so the tests steer it only through the building id
// and the server's faults.
class RulesScreenTest : public uitest::ServerFixture {
protected:
    // The id and the client are set before the screen goes into the window, so that a request
    // started by showing it finds both.
    std::shared_ptr<DetailViewController> open(const QString& sid)
    {
        auto screen = std::make_shared<DetailViewController>();
        screen->initWithCont(sid);
        screen->setHttp(api::HttpClient::create());
        nav = std::make_shared<platform::NavigationController>(screen);
        app().setRootViewController(nav);
        processEvents();
        return screen;
    }
    // The count must be read before open(), or a request that has already arrived is taken for an
    // old one and the wait runs out. The second wait lets the exchange finish, since the server
    // counts a request before the app has handled its answer.
    void waitForRequest(int before)
    {
        ASSERT_TRUE(waitFor([&] { return server.requestCount("home/activityrule") > before; }));
        ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    }
    std::shared_ptr<platform::NavigationController> nav;
};

// The mapping is tested without a screen. Only an exchange that failed or brought no answer object
// is Nothing. A result of 0, as number or text, is a refusal with the server's message, empty when
// that is null. Otherwise the data becomes the text: 12.5 gives "12.5", while null, absent or list
// data gives 暂无.
TEST(RulesOutcome, AnswersBecomeTextsOrRefusalsOrNothing)
{
    struct Case {
        bool ok;
        api::Answer answer;
        RulesOutcome::Kind kind;
        QString text;
    };
    const Case cases[] = {
        {true, QJsonObject{{"result", 1}, {"errcode", 0}, {"data", "1. 报备"}}, RulesOutcome::Rules, "1. 报备"},
        {true, QJsonObject{{"result", 1}, {"data", QJsonValue::Null}}, RulesOutcome::Rules, "暂无"},
        {true, QJsonObject{{"result", 1}}, RulesOutcome::Rules, "暂无"},
        {true, QJsonObject{{"result", 1}, {"data", QJsonArray{1, 2}}}, RulesOutcome::Rules, "暂无"},
        {true, QJsonObject{{"result", 1}, {"data", 12.5}}, RulesOutcome::Rules, "12.5"},
        {true, QJsonObject{{"result", 0}, {"errcode", 1002}, {"message", "楼盘不存在"}}, RulesOutcome::Refused,
         "楼盘不存在"},
        {true, QJsonObject{{"result", "0"}, {"message", QJsonValue::Null}}, RulesOutcome::Refused, ""},
        {true, std::nullopt, RulesOutcome::Nothing, ""},
        {false, std::nullopt, RulesOutcome::Nothing, ""},
    };
    for (const Case& c : cases) {
        const RulesOutcome out = RulesOutcome::fromAnswer(c.ok, c.answer);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST_F(RulesScreenTest, ShowsTheBuildingsRulesUnderItsTitleAndCountsThePageView)
{
    auto screen = open("1");
    EXPECT_EQ(screen->title(), QStringLiteral("合作规则"));
    ASSERT_TRUE(waitFor([&] { return !screen->label()->text().isEmpty(); }));
    // Three font heights less one pixel of slack: with a font 16 high the label must be at least
    // 47 high, which two lines would not reach.
    EXPECT_TRUE(screen->label()->text().startsWith(QStringLiteral("1. 推荐客户须在带看前报备")));
    // Each of the three rules on a line of its own.
    EXPECT_GE(screen->label()->height(), 3 * QFontMetrics(screen->label()->font()).height() - 1);
    EXPECT_FALSE(alertShown());
    // The page view is recorded under the same words as the screen's title.
    EXPECT_TRUE(platform::Analytics::events().contains(QStringLiteral("begin 合作规则")));
}

// No building has this id, so the server itself refuses and no fault needs to be set.
TEST_F(RulesScreenTest, ARefusalShowsTheServersMessage)
{
    auto screen = open("99999");
    ASSERT_TRUE(waitFor([] { return alertShown(); }));
    EXPECT_EQ(alertTitle(), QStringLiteral("提示"));
    EXPECT_EQ(alertMessage(), QStringLiteral("楼盘不存在"));
    EXPECT_TRUE(screen->label()->text().isEmpty());
}

TEST_F(RulesScreenTest, EveryFaultLeavesTheScreenCalmAndNeverShowsNull)
{
    using Body = devserver::Fault::Body;
    // The two expectations together name the outcome: an alert for a refusal, a text for rules,
    // and neither for a failed exchange.
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool alert;
        QString text;
    };
    // Changes one field of a default fault, so each case differs from a normal answer in a single
    // way.
    auto fault = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    // failed: the exchange gave no rules, so the network-error placeholder offers a retry.
    const Case cases[] = {
        {"slower than the timeout", fault([](auto& f) { f.held = true; }), false, ""},
        {"status 500", fault([](auto& f) { f.httpStatus = 500; }), false, ""},
        {"not JSON", fault([](auto& f) { f.body = Body::NotJson; }), false, ""},
        {"a JSON list", fault([](auto& f) { f.body = Body::JsonList; }), false, ""},
        {"data null", fault([](auto& f) { f.body = Body::NullData; }), false, QStringLiteral("暂无")},
        {"refused", fault([](auto& f) { f.errcode = 1001; }), true, ""},
        {"dropped", fault([](auto& f) { f.drop = true; }), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault has to be in place before the screen opens, or the first request could still
        // get the normal answer.
        server.setFault("home/activityrule", c.fault);
        const int before = server.requestCount("home/activityrule");
        auto screen = open("1");
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "home/activityrule"));
        }
        waitForRequest(before);
        // Five of the seven cases end here. Null data still counts as an answer and shows 暂无, and
        // a refusal shows its alert, so neither brings up the placeholder.
        const bool failed = !c.alert && c.text.isEmpty();
        if (failed)
            ASSERT_TRUE(waitFor([&] { return findLabel(QStringLiteral("网络异常，请检查网络")) != nullptr; }));
        else
            ASSERT_TRUE(waitFor([&] { return c.alert ? alertShown() : !screen->label()->text().isEmpty(); }));
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        // Read only once the app is idle, so that an automatic second request would already be in
        // the count.
        EXPECT_EQ(server.requestCount("home/activityrule"), before + 1);
        EXPECT_EQ(alertShown(), c.alert);
        if (c.alert) {
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        EXPECT_EQ(screen->label()->text(), c.text);
        if (!failed) {
            EXPECT_FALSE(findLabel(QStringLiteral("网络异常，请检查网络")));
        }
        // These are the two ways a null can look when it is formatted straight into a text.
        for (const QString& t : visibleTexts()) {
            EXPECT_FALSE(t.contains("<null>"));
            EXPECT_FALSE(t.contains("(null)"));
        }
        // Alerts would outlast the pass: the one from the refused case would make alertShown()
        // true in the dropped case after it.
        platform::AlertView::dismissAll();
        if (failed) {
            // The placeholder's retry asks again; the rules it brings take the placeholder away.
            server.clearFaults();
            // Read between clearing the fault and the tap, so only requests made by the retry can
            // raise the count.
            const int asked = server.requestCount("home/activityrule");
            ASSERT_TRUE(tap(findButton(QStringLiteral("重新加载"))));
            ASSERT_TRUE(waitFor([&] { return !screen->label()->text().isEmpty(); }));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_TRUE(screen->label()->text().startsWith(QStringLiteral("1. 推荐客户须在带看前报备")));
            EXPECT_FALSE(findLabel(QStringLiteral("网络异常，请检查网络")));
            EXPECT_GT(server.requestCount("home/activityrule"), asked);
        }
        // Takes the old screen out of the window, so that the next pass cannot find its
        // placeholder and take it for its own.
        app().setRootViewController(nullptr);
        processEvents();
    }
}

TEST_F(RulesScreenTest, ALongRulesTextScrollsToItsEnd)
{
    auto screen = open("1");
    ASSERT_TRUE(waitFor([&] { return !screen->label()->text().isEmpty(); }));
    QString longText;
    // Sixty lines, each with its own break, are meant to be taller than any test window, so the
    // text cannot fit without scrolling.
    for (int i = 1; i <= 60; ++i) longText += QStringLiteral("第%1条：推荐客户须在带看前报备。\n").arg(i);
    screen->label()->setText(longText);
    // The layout follows the text, as after an answer.
    emit screen->view()->layoutChanged();
    processEvents();
    auto* scroll = screen->scrollView();
    EXPECT_GT(scroll->contentSize().height(), scroll->height());
    // The label must fill the content but for at most 20 pixels. A label that kept its old height
    // would cut the text off even though the content scrolls.
    EXPECT_GE(screen->label()->height(), scroll->contentSize().height() - 20);
    // The largest offset is above zero only when the content is taller than the view, so this
    // fails if the scroll range did not grow with the text.
    scroll->setContentOffset(scroll->maximumContentOffset());
    EXPECT_GT(scroll->contentOffset().y(), 0);
}

}  // namespace
