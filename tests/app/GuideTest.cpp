// The first-launch guide: its closing link, sliding in and out, and a page that fails.
#include "app/GuideViewController.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Animation.h"
#include "platform/views/ProgressHUD.h"

#include <QTest>

using namespace qorvtest;
using app::GuideViewController;

namespace {

class GuideTest : public AppFixture {};

TEST_F(GuideTest, OnlyTheClosingQueryClosesTheGuide)
{
    struct Case {
        const char* url;
        bool closes;
    };
    const Case cases[] = {
        {"qrc:/html/index.html?linkType=htmlclick&URL=home", true},
        {"qrc:/html/index.html?URL=home;linkType=htmlclick", true},
        {"qrc:/html/index.html?linkType=html%63lick&URL=%68ome", true},
        {"qrc:/html/index.html?linkType=htmlclick&URL=me", false},
        {"qrc:/html/index.html?linkType=htmlclick&URL=home=2", false},     // two "=": ignored
        {"qrc:/html/index.html?linkType=htmlclick&URL=home&URL=away", false},  // a later key wins
        {"qrc:/html/index.html?linkType=other&URL=home", false},
        {"http://example.com/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GuideViewController::isClosingLink(QUrl(c.url)), c.closes);
    }
    EXPECT_EQ(GuideViewController::linkQuery(QUrl("x:?a=%E4%B8%AD&b")).value("a"), QStringLiteral("中"));
}

TEST_F(GuideTest, ALinkTapNeverLoadsAndOnlyTheClosingLinkCloses)
{
    auto guide = std::make_shared<GuideViewController>();
    guide->show();
    ASSERT_EQ(guide->view()->parentWidget(), app().window());
    auto& web = *guide->webView();
    using T = platform::WebViewNavigationType;
    EXPECT_FALSE(guide->shouldStartLoadWithRequest(web, QUrl("qrc:/html/index.html?linkType=htmlclick&URL=me"), T::LinkClicked));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(guide->view()->parentWidget(), app().window());
    EXPECT_TRUE(guide->shouldStartLoadWithRequest(web, QUrl("qrc:/html/index.html"), T::Other));
    EXPECT_FALSE(guide->shouldStartLoadWithRequest(web, QUrl("qrc:/html/index.html?linkType=htmlclick&URL=home"),
                                                   T::LinkClicked));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(guide->view()->parentWidget(), nullptr);
    EXPECT_FALSE(guide->statusBarHidden());
}

TEST_F(GuideTest, ShowAndHideChangeNothingWhileSlidingOrAlreadyThere)
{
    platform::Animation::setInstant(false);  // let the slides take their 0.4 s on the fake clock
    auto guide = std::make_shared<GuideViewController>();
    guide->hide();  // not on screen: nothing
    EXPECT_FALSE(guide->animating());
    guide->show();
    // Just off the window's left edge until its page has painted; only then it slides in.
    EXPECT_TRUE(guide->waitingForPage());
    EXPECT_FALSE(guide->animating());
    EXPECT_EQ(guide->view()->parentWidget(), app().window());
    EXPECT_EQ(guide->view()->geometry(), QRect(-320, 0, 320, 568));
    guide->show();  // already in the window: nothing
    ASSERT_TRUE(waitFor([&] { return guide->animating(); }));
    EXPECT_TRUE(guide->webView()->hasPaintedPage());
    guide->hide();  // sliding in: nothing
    advance(0.5);
    EXPECT_FALSE(guide->animating());
    EXPECT_EQ(guide->view()->parentWidget(), app().window());
    guide->show();  // already on screen: nothing
    EXPECT_FALSE(guide->animating());
    guide->hide();
    EXPECT_TRUE(guide->animating());
    guide->show();  // sliding out: nothing
    advance(0.5);
    EXPECT_EQ(guide->view()->parentWidget(), nullptr);
    platform::Animation::setInstant(true);
}

TEST_F(GuideTest, TheBundledPageLoadsAndItsOwnLinkClosesTheGuide)
{
    auto guide = std::make_shared<GuideViewController>();
    guide->show();
    ASSERT_TRUE(waitFor([&] { return !guide->webView()->isLoading() && guide->webView()->title() == QStringLiteral("欢迎使用"); }));
    EXPECT_FALSE(guide->enterButton()->isVisible());
    guide->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('enter').click()"));
    ASSERT_TRUE(waitFor([&] { return guide->view()->parentWidget() == nullptr; }));
    EXPECT_EQ(guide->webView()->url().query(), QString());  // the link was not loaded
}

TEST_F(GuideTest, APageThatFailsShowsTheErrorAndCanStillBeClosed)
{
    auto guide = std::make_shared<GuideViewController>();
    guide->show();
    guide->didFailLoadWithError(*guide->webView(), QStringLiteral("无法打开页面"));
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), QStringLiteral("错误信息:无法打开页面"));
    EXPECT_EQ(guide->view()->parentWidget(), app().window());  // stays until closed
    ASSERT_TRUE(guide->enterButton()->isVisible());
    ASSERT_TRUE(tap(guide->enterButton()));
    EXPECT_EQ(guide->view()->parentWidget(), nullptr);
}

// The guide shows over the app as it starts, while the first tab loads under its own spinner: the
// guide's page has no indicator of its own, so its load ends none.
TEST_F(GuideTest, ThePagesLoadEndsNoOtherScreensSpinner)
{
    const platform::ProgressHUD::Ticket other = platform::ProgressHUD::show(QStringLiteral("别处加载中"), false);
    auto guide = std::make_shared<GuideViewController>();
    guide->show();
    ASSERT_TRUE(waitFor([&] { return !guide->webView()->isLoading() && guide->webView()->title() == QStringLiteral("欢迎使用"); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(platform::ProgressHUD::isPending(other));
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    platform::ProgressHUD::dismiss(other);
}

}  // namespace

namespace {

// The page's own script, asked through the web view; waits for the answer (a loopback-short wait).
QVariant evaluate(platform::WebView& web, const QString& script)
{
    QVariant result;
    bool answered = false;
    web.evaluateJavaScript(script, [&](const QVariant& v) {
        result = v;
        answered = true;
    });
    qorvtest::waitFor([&] { return answered; });
    return result;
}

int shownPage(platform::WebView& web)
{
    return evaluate(web, "Math.round(document.getElementById('pages').scrollLeft / "
                         "document.getElementById('pages').clientWidth)")
        .toInt();
}

// A desktop user leaves the guide with the mouse: a drag and the ordinary wheel turn its pages,
// and no title runs past the right edge.
TEST_F(GuideTest, AMouseDragAndTheWheelTurnThePages)
{
    auto guide = std::make_shared<GuideViewController>();
    guide->show();
    auto& web = *guide->webView();
    ASSERT_TRUE(waitFor([&] { return evaluate(web, "!!document.getElementById('pages') && document.readyState === 'complete'").toBool(); }));

    const QString wheel = "document.getElementById('pages').dispatchEvent(new WheelEvent('wheel', "
                          "{deltaY: %1, bubbles: true, cancelable: true}))";
    evaluate(web, wheel.arg(120));
    EXPECT_TRUE(waitFor([&] { return shownPage(web) == 1; }));

    const QString mouse = "(function(){var p=document.getElementById('pages');"
                          "p.dispatchEvent(new MouseEvent('mousedown',{clientX:250,clientY:300,button:0,bubbles:true}));"
                          "window.dispatchEvent(new MouseEvent('mousemove',{clientX:%1,clientY:300,bubbles:true}));"
                          "window.dispatchEvent(new MouseEvent('mouseup',{clientX:%1,clientY:300,bubbles:true}));})()";
    evaluate(web, mouse.arg(120));  // dragged a good way to the left: the next page
    EXPECT_TRUE(waitFor([&] { return shownPage(web) == 2; }));
    evaluate(web, mouse.arg(380));  // and to the right: back one
    EXPECT_TRUE(waitFor([&] { return shownPage(web) == 1; }));

    const QVariant fits = evaluate(web, "Array.prototype.every.call(document.querySelectorAll('h1'), function(h){"
                                        "var r=h.getBoundingClientRect(), p=h.parentElement.getBoundingClientRect();"
                                        "return h.scrollWidth <= h.clientWidth && r.right <= p.right + 0.5;})");
    EXPECT_TRUE(fits.toBool());
}

}  // namespace
