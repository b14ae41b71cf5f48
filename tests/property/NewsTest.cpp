// Building news against the devserver with a seed of its own: paging (10, then 4, then none), an
// empty first page, picture addresses, opening an article, every fault of the list request, and
// the article web page's toolbar and its quiet aborted loads.
#include "harness/AppFixture.h"
#include "harness/ListInput.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/BuildingNewsItem.h"
#include "property/detail/DetailLinks.h"
#include "property/detail/NewMovingViewController.h"
#include "property/detail/ShopHtmlViewController.h"
#include "support/ValidateHelper.h"
#include "ui/HtmlViewController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace qorvtest;
using property::BuildingNewsItem;
using property::DetailLinks;
using property::NewMovingViewController;

namespace {

// Building 1 (house id 1001) gets 14 articles, some without id, picture or title; building 2
// (house id 1002) none.
std::string newsSeed(const QString& dir)
{
    QFile in(qEnvironmentVariable("QORV_SOURCE_DIR") + "/tools/devserver/seed/demo.json");
    if (!in.open(QIODevice::ReadOnly)) return {};
    QJsonObject seed = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray buildings = seed["buildings"].toArray();
    QJsonArray news;
    for (int i = 0; i < 14; ++i) {
        QJsonObject n{{"nid", QString::number(500 + i)}, {"ntitle", QStringLiteral("动态%1").arg(i)},
                      {"ncontent", QStringLiteral("内容")},
                      {"npublishedtime", QStringLiteral("2025-11-%1").arg(28 - i)},
                      {"nimg", QStringLiteral("/upload/news/%1.jpg").arg(i)}};
        if (i == 0) n["nimg"] = QStringLiteral("http://127.0.0.1:9/remote.jpg");
        if (i == 1) n["nimg"] = QStringLiteral("upload/news/1.jpg");
        if (i == 2) n["nimg"] = QJsonValue::Null, n["ntitle"] = QJsonValue::Null;
        if (i == 3) n["nid"] = QString();
        news.append(n);
    }
    for (int i = 0; i < buildings.size(); ++i) {
        QJsonObject b = buildings[i].toObject();
        if (b["sid"].toInt() == 1) b["news"] = news;
        if (b["sid"].toInt() == 2) b["news"] = QJsonArray();
        buildings[i] = b;
    }
    seed["buildings"] = buildings;
    const QString path = dir + "/news-seed.json";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QJsonDocument(seed).toJson());
    return path.toStdString();
}

class NewsTest : public AppFixture {
protected:
    NewsTest() : server(memoryServerOptions(newsSeed(seedDir.path()))) { port = server.start(0); }
    ~NewsTest() override { server.stop(); }
    void adjustOptions(platform::Application::Options& o) override { pointAt(o, server); }
    void SetUp() override
    {
        ASSERT_GT(port, 0);
        AppFixture::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(kDemoPhone), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(
            support::ValidateHelper::myThreedMD5(QString::fromLatin1(kDemoPassword)), "lpassword");
    }
    void TearDown() override
    {
        for (const char* key : {"lusername", "lpassword"}) support::ValidateHelper::clearUserDefaultWithKey(key);
        AppFixture::TearDown();
    }

    std::shared_ptr<NewMovingViewController> open(const QString& hid)
    {
        screen = std::make_shared<NewMovingViewController>();
        screen->setLnid(hid);
        nav = std::make_shared<platform::NavigationController>(screen);
        app().setRootViewController(nav);
        processEvents();
        return screen;
    }
    int rows() const { return screen->list()->list().rowCount(); }
    QString base() const { return QString::fromStdString(server.baseUrl()); }
    bool settled() const { return !platform::ProgressHUD::isVisible(); }

    QTemporaryDir seedDir;
    devserver::DevServer server;
    int port = 0;
    std::shared_ptr<NewMovingViewController> screen;
    std::shared_ptr<platform::NavigationController> nav;
};

TEST_F(NewsTest, PagesOfTenThenTheShortPageEndsThePaging)
{
    open("1001");
    EXPECT_EQ(screen->title(), QStringLiteral("最新动态"));
    ASSERT_TRUE(waitFor([&] { return rows() == 10 && settled(); }));
    EXPECT_FALSE(screen->list()->emptyView()->isVisible());
    // By the wheel and the keys: a refused page 2 is asked for again, the short page 2 is the
    // last, and a pull at the top replaces the rows with page 1.
    checkPagingByInput({screen->list().get(), &server, "home/newslist", fault([](devserver::Fault& f) { f.errcode = 1; })});
    EXPECT_EQ(lastPageAsked(server, "home/newslist"), "1");
    EXPECT_EQ(rows(), 10);
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("<null>") || t.contains("(null)"));

    // A drag that shows the last row asks for the next page, as the wheel does.
    platform::TableView* table = screen->list()->table();
    // The list says itself when a drag has asked: the server may not have read the request yet.
    const auto asking = [&] { return screen->list()->paging().isLoadingMore() || rows() > 10; };
    for (int i = 0; i < 12 && !asking(); ++i)
        drag(table, {160, table->height() - 20}, {160, 20});
    ASSERT_TRUE(asking()) << "no drag showed the last row";
    ASSERT_TRUE(waitFor([&] { return rows() == 14 && settled(); }));
    EXPECT_EQ(lastPageAsked(server, "home/newslist"), "2");
}

TEST_F(NewsTest, ABuildingWithoutNewsShowsItsPlaceholder)
{
    open("1002");
    ASSERT_TRUE(waitFor([&] { return settled() && screen->list()->emptyView()->isVisible(); }));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(visibleTexts().contains(QStringLiteral("暂无动态")));
}

TEST_F(NewsTest, PictureAddressesAndArticlePages)
{
    struct Case {
        QString nimg;
        QString expected;
    };
    const Case cases[] = {
        {"http://img.example.com/n.jpg", "http://img.example.com/n.jpg"},
        {"/upload/news/3.jpg", base() + "/upload/news/3.jpg"},  // one slash, never two
        {"upload/news/3.jpg", base() + "/upload/news/3.jpg"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildingNewsItem::fromJson(QJsonObject{{"nimg", c.nimg}}).pictureUrl(), c.expected);

    const BuildingNewsItem item = BuildingNewsItem::fromJson(QJsonObject{{"nid", 25}, {"ntitle", QJsonValue::Null}});
    EXPECT_EQ(item.nid, "25");
    EXPECT_EQ(item.ntitle, QString());
    EXPECT_EQ(DetailLinks::newsPage("25"), base() + "/app/html/news.html?id=25&style=1");
    // A server id cannot add fields to the page address.
    EXPECT_EQ(DetailLinks::newsPage("1&style=2"), base() + "/app/html/news.html?id=1%26style%3D2&style=1");
}

TEST_F(NewsTest, ARowOpensItsArticleAndARowWithoutIdSaysSo)
{
    open("1001");
    ASSERT_TRUE(waitFor([&] { return rows() == 10 && settled(); }));
    BuildingNewsItem first = BuildingNewsItem::fromJson(screen->list()->rows()[0]);
    screen->openArticle(first);
    processEvents();
    auto page = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("动态详情"));
    EXPECT_EQ(page->urlString(), DetailLinks::newsPage(first.nid));
    nav->popViewController(false);
    processEvents();

    screen->openArticle(BuildingNewsItem::fromJson(QJsonObject{{"nid", ""}}));
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), QStringLiteral("动态详情获取失败,请刷新后重试!"));
}

TEST_F(NewsTest, EveryFaultOfTheListEndsItsIndicatorsKeepsTheRowsAndSaysWhatHappened)
{
    using Body = devserver::Fault::Body;
    struct Case {
        const char* name;
        devserver::Fault fault;
        QString alert;  // empty: none
        bool emptyList;
    };
    auto fault = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"past the timeout", fault([](auto& f) { f.held = true; }), "网络错误,请稍后重试", false},
        {"status 500", fault([](auto& f) { f.httpStatus = 500; }), "网络错误,请稍后重试", false},
        // An answer that is no JSON object counts as a refusal without a message.
        {"not JSON", fault([](auto& f) { f.body = Body::NotJson; }), "*", false},
        {"a JSON list", fault([](auto& f) { f.body = Body::JsonList; }), "*", false},
        {"data null", fault([](auto& f) { f.body = Body::NullData; }), "", true},
        {"refused", fault([](auto& f) { f.errcode = 1001; }), devserver::kRefusalMessage, false},
        {"dropped", fault([](auto& f) { f.drop = true; }), "网络错误,请稍后重试", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("1001");
        ASSERT_TRUE(waitFor([&] { return rows() == 10 && settled(); }));
        server.setFault("home/newslist", c.fault);
        const int before = server.requestCount("home/newslist");
        // Pulled at the top with the wheel; past the timeout, the app gives up on the answer the
        // server holds.
        wheel(screen->list()->table(), -6);
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, "home/newslist"));
        }
        ASSERT_TRUE(waitFor([&] {
            return server.requestCount("home/newslist") > before && settled() &&
                   (c.alert.isEmpty() || alertShown());
        }));
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount("home/newslist"), before + 1);
        if (c.alert.isEmpty()) EXPECT_FALSE(alertShown());
        else if (c.alert != "*") EXPECT_EQ(alertMessage(), c.alert);
        else EXPECT_EQ(alertTitle(), QStringLiteral("提示"));
        // A null page 1 is an empty list; any other failure keeps the rows it had.
        EXPECT_EQ(rows(), c.emptyList ? 0 : 10);
        EXPECT_FALSE(screen->list()->header() && screen->list()->header()->isRefreshing());
        for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("<null>") || t.contains("(null)"));
        platform::AlertView::dismissAll();
        server.clearFaults();
        app().setRootViewController(nullptr);
        processEvents();
    }
}

TEST_F(NewsTest, ArticlePageKeepsItsOwnTitleShowsItsHistoryAndIgnoresAnAbortedLoad)
{
    auto page = std::make_shared<property::ShopHtmlViewController>(QStringLiteral("文章标题"),
                                                                   DetailLinks::newsPage("10"));
    nav = std::make_shared<platform::NavigationController>(page);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(page->title(), QStringLiteral("动态详情"));
    EXPECT_EQ(page->lTitleString(), QStringLiteral("文章标题"));
    const QSize size = page->gobackButton()->size();
    EXPECT_EQ(page->gobackButton()->currentBackgroundImage(),
              platform::Image::named("page_prev_btn_disabled", size));
    EXPECT_EQ(page->goForwardButton()->currentBackgroundImage(),
              platform::Image::named("page_next_btn_disabled.png", size));
    // The article itself, loaded (its title is the page's own) and drawn: a page takes no touch
    // before its first frame.
    ASSERT_TRUE(waitFor([&] {
        return page->webView()->title() == "楼盘动态" && !page->webView()->isLoading() &&
               page->webView()->hasPaintedPage() && settled();
    }));
    const QUrl first = page->webView()->url();
    EXPECT_FALSE(page->webView()->canGoBack());

    // A link followed inside the article by a finger: the back button lights up, the forward one
    // does not. The finger comes once the page has drawn the link where it lands.
    ASSERT_TRUE(changePageUntilDrawn(page->webView(), QStringLiteral(
        "var a = document.createElement('a'); a.href = '/app/html/news.html?id=11&style=1'; a.textContent = '下一篇';"
        "a.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:100%;display:block;z-index:9';"
        "document.body.appendChild(a)"),
        QStringLiteral("document.elementFromPoint(innerWidth / 2, innerHeight / 2) instanceof HTMLAnchorElement")));
    ASSERT_TRUE(tap(page->webView()));
    ASSERT_TRUE(waitFor([&] { return page->webView()->url() != first && !page->webView()->isLoading() && settled(); }));
    EXPECT_TRUE(page->webView()->url().toString().contains("id=11"));
    EXPECT_EQ(page->gobackButton()->currentBackgroundImage(), platform::Image::named("page_prev_btn_n.png", size));
    EXPECT_EQ(page->goForwardButton()->currentBackgroundImage(),
              platform::Image::named("page_next_btn_disabled.png", size));

    // Back: the first article again, and now the way forward.
    ASSERT_TRUE(tap(page->gobackButton()));
    ASSERT_TRUE(waitFor([&] { return page->webView()->url() == first && !page->webView()->isLoading() && settled(); }));
    EXPECT_EQ(page->gobackButton()->currentBackgroundImage(), platform::Image::named("page_prev_btn_disabled", size));
    EXPECT_EQ(page->goForwardButton()->currentBackgroundImage(), platform::Image::named("page_next_btn_n.png", size));
    ASSERT_TRUE(tap(page->goForwardButton()));
    ASSERT_TRUE(waitFor([&] { return page->webView()->url() != first && !page->webView()->isLoading() && settled(); }));
    EXPECT_TRUE(page->webView()->url().toString().contains("id=11"));

    // A load replaced by another one is not an error.
    page->didFailLoadWithError(*page->webView(), platform::WebView::cancelledError());
    EXPECT_FALSE(hudVisible());
    page->didFailLoadWithError(*page->webView(), QStringLiteral("无法连接"));
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), QStringLiteral("错误信息:无法连接"));
}

// Another screen's request is out under its own spinner while articles load: an article's page
// ends only the spinner that is its own.
TEST_F(NewsTest, AnArticleOfTheListEndsOnlyItsOwnSpinner)
{
    open("1001");
    ASSERT_TRUE(waitFor([&] { return rows() == 10 && settled(); }));
    const platform::ProgressHUD::Ticket other = platform::ProgressHUD::show(QStringLiteral("别处加载中"), false);
    auto expectOtherSpinner = [&] {
        EXPECT_TRUE(platform::ProgressHUD::isPending(other));
        EXPECT_EQ(hudKind(), "spinner");
        EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    };

    // The first load fails: the page offers its retry.
    server.setFault("/app/html/news.html", fault([](auto& f) { f.httpStatus = 500; }));
    ASSERT_TRUE(tap(screen->list()->table()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() != screen; }));
    auto page = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->networkErrorView()->isVisible(); }));
    processEvents();
    expectOtherSpinner();

    // The retry loads it under the page's own spinner, which its load ends.
    server.clearFaults();
    ASSERT_TRUE(tap(page->networkErrorView()->reloadButton()));
    EXPECT_EQ(hudStatus(), QStringLiteral("请稍后..."));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading() && page->networkErrorView()->isHidden(); }));
    processEvents();
    expectOtherSpinner();
    platform::ProgressHUD::dismiss(other);
}

// An article still loading when the broker goes back: its spinner goes with it, and a load that
// fails afterwards shows nothing over the screen gone back to nor ends its spinner.
TEST_F(NewsTest, AnArticleThatFailsAfterGoingBackShowsNothing)
{
    open("1001");
    ASSERT_TRUE(waitFor([&] { return rows() == 10 && settled(); }));
    const platform::ProgressHUD::Ticket other = platform::ProgressHUD::show(QStringLiteral("别处加载中"), false);
    // The article's answer, a failure, is held back until the broker has gone back.
    server.setFault("/app/html/news.html", fault([](auto& f) {
                        f.held = true;
                        f.httpStatus = 500;
                    }));
    const int before = server.requestCount("/app/html/news.html");
    auto page = std::make_shared<property::ShopHtmlViewController>(QStringLiteral("文章标题"), DetailLinks::newsPage("10"));
    nav->pushViewController(page, false);
    ASSERT_TRUE(waitFor([&] {
        return server.requestCount("/app/html/news.html") > before && hudStatus() == QStringLiteral("亲,准备数据中,请稍候...");
    }));
    ASSERT_TRUE(tap(page->navigationItem().leftBarButtonItem->customView()));
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    server.releaseHeld("/app/html/news.html");
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(platform::ProgressHUD::isPending(other));
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_EQ(hudStatus(), QStringLiteral("别处加载中"));
    platform::ProgressHUD::dismiss(other);
}

}  // namespace
