// The web view against a loopback HTTP server in the test: pages load and report their end, the
// delegate refuses a link by its query, other schemes never load, and a silent server times out.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "platform/web/WebView.h"

#include <QApplication>

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace platform;
using namespace qorvtest;

namespace {

// Serves a few fixed pages over HTTP/1.0 and records every path asked for. "/silent" is never
// answered.
class PageServer : public QObject {
public:
    PageServer()
    {
        // One newConnection signal can stand for several waiting sockets, so the loop takes them
        // until nextPendingConnection() returns null.
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // No port is named, so the system picks a free one and base() reads it back from the
        // server.
        server.listen(QHostAddress::LocalHost);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    QStringList paths;

private:
    void answer(QTcpSocket* s)
    {
        // A request may arrive in pieces over several readyRead signals. The bytes gather per
        // socket until the blank line that ends the headers.
        buffer[s] += s->readAll();
        if (!buffer[s].contains("\r\n\r\n")) return;
        // The request line "GET /page HTTP/1.1" splits into three parts, and part 1 is the target,
        // query included. A line without a space gives an empty target.
        const QList<QByteArray> first = buffer[s].left(buffer[s].indexOf("\r\n")).split(' ');
        buffer.remove(s);
        const QString target = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
        // Recorded before the silent case returns, so a test can tell that "/silent" has arrived
        // although it gets no answer.
        paths << target;
        if (target.startsWith("/silent")) return;
        QByteArray body;
        // Matching by prefix lets a target carry a query. Anything unknown, "/guide" included,
        // gets an empty page, so a link that should have been refused shows up in paths and not as
        // a load error.
        if (target.startsWith("/page"))
            body = "<html><head><title>first</title></head><body>"
                   "<a id='close' href='/guide?linkType=htmlclick&URL=home'>close</a>"
                   "<a id='next' href='/next'>next</a></body></html>";
        else if (target.startsWith("/next"))
            body = "<html><head><title>second</title></head><body>second</body></html>";
        else
            body = "<html><body></body></html>";
        // The length counts the body's bytes: the empty page "<html><body></body></html>" gives
        // 26.
        QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(reply);
        // Qt sends the bytes still waiting to be written before it closes, and the disconnected
        // signal then deletes the socket.
        s->disconnectFromHost();
    }
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffer;
};

// Keeps the delegate calls for the tests to read back. The counters add up over a whole test, so
// the end of a second load is awaited as finished == 2.
class Recorder : public WebViewDelegate {
public:
    struct Ask {
        QUrl url;
        WebViewNavigationType type;
    };
    std::vector<Ask> asked;
    int started = 0, finished = 0;
    QStringList failures;
    bool shouldStartLoadWithRequest(WebView&, const QUrl& url, WebViewNavigationType type) override
    {
        // Stored before the decision, so a refused address is in the list too.
        asked.push_back({url, type});
        // The guide's close link: handled by the screen, never loaded.
        const QUrlQuery q(url);
        // Both query items must match to refuse. "/next" has neither, so both values are empty and
        // the load goes ahead.
        return !(q.queryItemValue("linkType") == "htmlclick" && q.queryItemValue("URL") == "home");
    }
    void webViewDidStartLoad(WebView&) override { ++started; }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void didFailLoadWithError(WebView&, const QString& e) override { failures << e; }
};

class WebViewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        web = new WebView(QRectF(0, 64, 320, 504), app().window());
        web->setDelegate(&rec);
        web->show();
    }
    void TearDown() override
    {
        // The view goes while the window it was built on still stands, and before rec, its
        // delegate, is destroyed with the fixture.
        delete web;
        AppFixture::TearDown();
    }
    void clickLink(const QString& id)
    {
        // The id is pasted into a quoted script string, so it must hold no quote. The call doesn't
        // wait for the navigation; callers wait for its effect.
        web->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    PageServer server;
    Recorder rec;
    WebView* web = nullptr;
};

TEST_F(WebViewTest, LoadsAPageAndRefusesTheLinkTheDelegateRefuses)
{
    web->loadRequest(QUrl(server.base() + "/page"), 30);
    ASSERT_TRUE(waitFor([&] { return rec.finished == 1; })) << rec.failures.join(";").toStdString();
    EXPECT_EQ(rec.started, 1);
    EXPECT_EQ(web->title(), "first");
    ASSERT_FALSE(rec.asked.empty());
    EXPECT_EQ(rec.asked[0].url.path(), "/page");
    EXPECT_EQ(rec.asked[0].type, WebViewNavigationType::Other);

    clickLink("close");
    // A refused link brings no start, finish or failure to wait for; the question to the delegate
    // is the one sign that the click arrived.
    ASSERT_TRUE(waitFor([&] { return rec.asked.size() >= 2; }));
    EXPECT_EQ(rec.asked[1].type, WebViewNavigationType::LinkClicked);
    EXPECT_EQ(QUrlQuery(rec.asked[1].url).queryItemValue("linkType"), "htmlclick");
    // Give a refused load every chance to reach the server.
    clickLink("next");
    ASSERT_TRUE(waitFor([&] { return rec.finished == 2; }));
    EXPECT_EQ(web->title(), "second");
    // The refused link neither started nor failed.
    EXPECT_EQ(rec.started, 2);
    // Joined first, because contains() on the list itself would match whole entries and miss
    // "/guide" with its query.
    EXPECT_FALSE(server.paths.join(",").contains("/guide")) << server.paths.join(",").toStdString();
    EXPECT_TRUE(rec.failures.isEmpty()) << rec.failures.join(";").toStdString();
}

TEST_F(WebViewTest, OnlyWebAndBundledAddressesLoad)
{
    for (const QString& url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                               QStringLiteral("tel:10086"), QStringLiteral("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(url.toStdString());
        const int before = int(rec.failures.size());
        web->loadRequest(QUrl(url));
        // Checked with no wait in between: the refusal has to be reported before loadRequest()
        // returns, and exactly once per address.
        EXPECT_EQ(rec.failures.size(), before + 1);
        EXPECT_FALSE(web->isLoading());
    }
    EXPECT_EQ(rec.started, 0);
    EXPECT_TRUE(WebView::isAllowedUrl(QUrl("qrc:/html/index.html")));
    EXPECT_TRUE(WebView::isAllowedUrl(QUrl("https://example.com/")));
}

TEST_F(WebViewTest, HtmlWithABaseUrlResolvesItsLinksThere)
{
    // The relative "next" has an address only through the base URL, whose closing slash makes it
    // base() + "/next".
    web->loadHTMLString(QStringLiteral("<html><body><a id='next' href='next'>n</a></body></html>"),
                        QUrl(server.base() + "/"));
    ASSERT_TRUE(waitFor([&] { return rec.finished == 1; })) << rec.failures.join(";").toStdString();
    clickLink("next");
    ASSERT_TRUE(waitFor([&] { return rec.finished == 2; }));
    EXPECT_EQ(web->url().toString(), server.base() + "/next");
    // Taking the last question keeps the check independent of whether loading the string asked the
    // delegate as well.
    EXPECT_EQ(rec.asked.back().type, WebViewNavigationType::LinkClicked);
}

TEST_F(WebViewTest, ASilentServerTimesOut)
{
    web->loadRequest(QUrl(server.base() + "/silent"), 10);
    // The request must be at the server first, so that what runs out is the wait for an answer.
    ASSERT_TRUE(waitFor([&] { return server.paths.contains("/silent"); }));
    EXPECT_TRUE(rec.failures.isEmpty());
    // Matches the timeout of 10 given to loadRequest() above; the failure is expected straight
    // afterwards.
    advance(10);
    ASSERT_EQ(rec.failures.size(), 1);
    EXPECT_EQ(rec.failures[0], "请求超时。");
    EXPECT_EQ(rec.finished, 0);
    ASSERT_TRUE(waitUntilIdle());
    // Counted again once everything has settled: giving up on the load must not report a second
    // failure or a finish.
    EXPECT_EQ(rec.failures.size(), 1);
}

// The page is one stop of the keys, however many links it has: Tab comes to the view and goes on
// past it, and the scrolling keys scroll the page.
TEST_F(WebViewTest, ThePageIsOneStopThatTheKeysScroll)
{
    QString html = QStringLiteral("<html><body style='margin:0'>");
    // Forty paragraphs of 60px make at least 2400px in a view 504 high, which leaves room for each
    // key to scroll.
    for (int i = 0; i < 40; ++i) html += QStringLiteral("<p style='height:60px'><a href='/next'>link %1</a></p>").arg(i);
    html += QStringLiteral("</body></html>");
    web->loadHTMLString(html, QUrl(server.base() + "/"));
    ASSERT_TRUE(waitFor([&] { return rec.finished == 1; })) << rec.failures.join(";").toStdString();
    auto* below = new Button(app().window());
    below->setGeometry(10, 10, 100, 30);  // read before the page, which starts at 64
    below->show();
    QWidget* window = app().window();
    window->activateWindow();
    processEvents();
    // Starts from no focus, so that the first Tab lands on the first stop.
    if (QWidget* f = window->focusWidget()) f->clearFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), below);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), web);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), below);  // not into the page's links
    key(Qt::Key_Tab);
    // The keys sent below go to the focused widget, so the test can't go on without the view in
    // focus.
    ASSERT_EQ(QApplication::focusWidget(), web);

    auto scrolled = [&] {
        double y = -1;
        bool done = false;
        // The script's result comes through a callback, so the lambda waits for it. A y of -1
        // means that no answer came.
        web->evaluateJavaScript(QStringLiteral("window.scrollY"), [&](const QVariant& v) {
            y = v.toDouble();
            done = true;
        });
        waitFor([&] { return done; });
        return y;
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool down;  // the page moves down (else up)
    };
    // The order matters: the page starts at the top, so keys that move down come before those that
    // move up, and End makes room for Shift+Space.
    for (const Step& s : std::vector<Step>{{Qt::Key_Down, Qt::NoModifier, true},
                                          {Qt::Key_Space, Qt::NoModifier, true},
                                          {Qt::Key_PageDown, Qt::NoModifier, true},
                                          {Qt::Key_Up, Qt::NoModifier, false},
                                          {Qt::Key_PageUp, Qt::NoModifier, false},
                                          {Qt::Key_End, Qt::NoModifier, true},
                                          {Qt::Key_Space, Qt::ShiftModifier, false},
                                          {Qt::Key_Home, Qt::NoModifier, false}}) {
        const double before = scrolled();
        key(s.key, s.modifiers);
        double after = before;
        // The scroll may show later than the key press, so the offset is polled until it differs.
        // The direction is compared, not the distance.
        waitFor([&] { return (after = scrolled()) != before; });
        EXPECT_EQ(after > before, s.down) << "key " << s.key << ": " << before << " -> " << after;
        // Needed beside the check above: for a key that moves up, an unmoved page gives false ==
        // false there and would pass.
        EXPECT_NE(after, before) << "key " << s.key;
    }
    EXPECT_EQ(scrolled(), 0);
    delete below;
}

}  // namespace
