// The web-page screen: a page that loads, one that fails and is loaded again, addresses that are
// not loaded at all, and leaving while a reload runs; and the desktop's back and forward keys on
// every kind of screen that shows a page.
#include "ServerFixture.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/older/ViewController.h"
#include "ui/HtmlViewController.h"

#include <functional>
#include <memory>

using namespace qorvtest;
using ui::HtmlViewController;

namespace {

class WebPageTest : public uitest::ServerFixture {
protected:
    std::shared_ptr<HtmlViewController> open(const QString& url, const QString& title = QStringLiteral("使用帮助"))
    {
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
        auto page = std::make_shared<HtmlViewController>();
        page->setTitle(title);
        page->setUrlString(url);
        nav->pushViewController(page, false);
        return page;
    }
    std::shared_ptr<platform::NavigationController> nav;
};

TEST_F(WebPageTest, APageLoadsUnderItsTitle)
{
    auto page = open(base() + "/qorvagent/html/Help.html");
    EXPECT_TRUE(findLabel(QStringLiteral("使用帮助")));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading() && !page->webView()->title().isEmpty(); }));
    EXPECT_TRUE(page->networkErrorView()->isHidden());
}

TEST_F(WebPageTest, AFailedPageShowsThePlaceholderAndAReloadThatWorksHidesIt)
{
    // A page on a port nobody listens on fails.
    devserver::DevServer other(uitest::memoryOptions());
    const int otherPort = other.start(0);
    ASSERT_GT(otherPort, 0);
    const QString url = QString::fromStdString(other.baseUrl()) + "/qorvagent/html/aboutus.html";
    other.stop();
    auto page = open(url, QStringLiteral("关于我们"));
    ASSERT_TRUE(waitFor([&] { return !page->networkErrorView()->isHidden(); }));
    EXPECT_TRUE(findLabel(QStringLiteral("网络异常，请检查网络")));

    ASSERT_EQ(other.start(otherPort), otherPort);
    ASSERT_TRUE(tapButton(QStringLiteral("重新加载")));
    EXPECT_EQ(hudStatus(), QStringLiteral("请稍后..."));
    EXPECT_FALSE(platform::ProgressHUD::isBlocking());
    ASSERT_TRUE(waitFor([&] { return page->networkErrorView()->isHidden(); }));
    EXPECT_FALSE(hudVisible());
}

TEST_F(WebPageTest, AddressesThatAreNotWebPagesShowThePlaceholderAtOnce)
{
    for (const QString& url : {QString(), QStringLiteral("   "), QStringLiteral("not a url"),
                              QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                              QStringLiteral("http://")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(HtmlViewController::isLoadableUrl(url));
        auto page = open(url);
        EXPECT_FALSE(page->networkErrorView()->isHidden());
        EXPECT_FALSE(page->webView()->isLoading());
    }
    EXPECT_TRUE(HtmlViewController::isLoadableUrl("https://example.com/a.html"));
}

TEST_F(WebPageTest, GoingBackWhileReloadingEndsTheReloadsIndicatorAndNoOther)
{
    // Another screen's request is out under its own spinner.
    const platform::ProgressHUD::Ticket other = platform::ProgressHUD::show(QStringLiteral("别处加载中"), false);
    const std::string help = "/qorvagent/html/Help.html";
    server.setFault(help, fault([](devserver::Fault& f) { f.httpStatus = 500; }));
    auto page = open(base() + QString::fromStdString(help));
    ASSERT_TRUE(waitFor([&] { return !page->networkErrorView()->isHidden(); }));
    EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    // The reload is held back by the server.
    server.setFault(help, fault([](devserver::Fault& f) { f.held = true; }));
    ASSERT_TRUE(tapButton(QStringLiteral("重新加载")));
    EXPECT_EQ(hudStatus(), QStringLiteral("请稍后..."));
    // The back button stays usable under the non-blocking indicator, and the reload's spinner goes
    // with the page.
    ASSERT_TRUE(tap(page->navigationItem().leftBarButtonItem->customView()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(platform::ProgressHUD::isPending(other));
    EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    platform::ProgressHUD::dismiss(other);
    EXPECT_FALSE(hudVisible());
    server.clearFaults();
}

// Alt+Left and the mouse's back button go back one page while the page has one to go back to, as
// the page's own history does, and leave the screen (as its back button) only once it has none;
// Alt+Right and the forward button go forward one page where the page can. One press is one step:
// three pages deep, a press goes back to the second, never past it to the first.
TEST_F(WebPageTest, TheBackKeysGoBackInThePageBeforeTheyLeaveTheScreen)
{
    struct Screen {
        const char* label;
        std::function<std::shared_ptr<platform::ViewController>(const QString&)> make;
        std::function<platform::WebView*(platform::ViewController&)> page;
    };
    const std::vector<Screen> screens = {
        {"a web page",
         [](const QString& url) {
             auto s = std::make_shared<HtmlViewController>();
             s->setTitle(QStringLiteral("使用帮助"));
             s->setUrlString(url);
             return s;
         },
         [](platform::ViewController& s) { return static_cast<HtmlViewController&>(s).webView(); }},
        // The article with its own back and forward buttons under the page.
        {"a news article",
         [](const QString& url) { return std::make_shared<property::ShopHtmlViewController>(QStringLiteral("文章标题"), url); },
         [](platform::ViewController& s) { return static_cast<property::ShopHtmlViewController&>(s).webView(); }},
        {"a house type",
         [](const QString& url) { return std::make_shared<property::ViewController>(url); },
         [](platform::ViewController& s) { return static_cast<property::ViewController&>(s).webView(); }},
    };
    enum class Way { Keys, MouseButtons };
    const auto press = [this](Way way, bool back) {
        if (way == Way::Keys) key(back ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
        else clickAt(app().window(), QPoint(160, 300), back ? Qt::BackButton : Qt::ForwardButton);
    };
    const auto article = [this](int id) { return base() + QStringLiteral("/app/html/news.html?id=%1&style=1").arg(id); };
    for (const Screen& screen : screens) {
        for (Way way : {Way::Keys, Way::MouseButtons}) {
            SCOPED_TRACE(std::string(screen.label) + (way == Way::Keys ? " / Alt+arrows" : " / mouse buttons"));
            nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
            app().setRootViewController(nav);
            auto shown = screen.make(article(10));
            nav->pushViewController(shown, false);
            platform::WebView* web = screen.page(*shown);
            ASSERT_TRUE(web);
            // The page shown is the document in the view, loaded and drawn: the address the view
            // reports runs ahead of it while a step back or forward is on its way, and a page takes
            // no input before its first frame.
            const auto showing = [&](int id) {
                const QString wanted = QStringLiteral("?id=%1&style=1 complete").arg(id);
                auto seen = std::make_shared<QString>();
                auto asking = std::make_shared<bool>(false);
                return waitFor([&, seen, asking] {
                    if (!*asking) {
                        *asking = true;
                        web->evaluateJavaScript(QStringLiteral("location.search + ' ' + document.readyState"),
                                                [seen, asking](const QVariant& v) {
                                                    *seen = v.toString();
                                                    *asking = false;
                                                });
                    }
                    return *seen == wanted && !web->isLoading() && web->hasPaintedPage();
                });
            };
            ASSERT_TRUE(showing(10));
            // Nothing to go forward to: the press goes nowhere.
            press(way, false);
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(nav->topViewController(), shown);
            EXPECT_FALSE(web->isLoading());
            // Two more pages in its history, and the keys in the page, as after a click into it.
            for (int id : {11, 12}) {
                web->loadRequest(QUrl(article(id)));
                ASSERT_TRUE(showing(id));
            }
            ASSERT_TRUE(tap(web));
            // The page's engine takes the mouse's back button for its history too: it must not
            // get the press that went back here.
            press(way, true);
            ASSERT_EQ(nav->topViewController(), shown);
            ASSERT_TRUE(showing(11));
            press(way, false);
            ASSERT_TRUE(showing(12));
            press(way, true);
            ASSERT_TRUE(showing(11));
            press(way, true);
            ASSERT_TRUE(showing(10));
            EXPECT_EQ(nav->topViewController(), shown);
            // The first page has no page before it: the press leaves the screen.
            press(way, true);
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            nav.reset();
            app().setRootViewController(nullptr);
            processEvents();
        }
    }
}

}  // namespace
