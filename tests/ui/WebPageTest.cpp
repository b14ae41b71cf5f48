// The web-page screen: a page that loads, one that fails and is loaded again, addresses that are
// not loaded at all, and leaving while a reload runs.
#include "ServerFixture.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "ui/HtmlViewController.h"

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
    server.setFault(help, fault([](devserver::Fault& f) { f.delayMs = 3000; }));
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
}

}  // namespace
