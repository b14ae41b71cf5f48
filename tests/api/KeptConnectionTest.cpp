// Requests over connections Qt keeps open between exchanges, and through a proxy that asks for a
// password: each gets through, and reaches the server once.

#include "ApiTestSupport.h"

#include "platform/core/Clock.h"

namespace apitest {
namespace {

// An environment variable set (or, given nothing, removed) for as long as it lives.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        m_wasSet = qEnvironmentVariableIsSet(name);
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    ~EnvironmentSetting() { m_wasSet ? qputenv(m_name, m_saved) : qunsetenv(m_name); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet = false;
};

class KeptConnectionTest : public ApiFixture {
protected:
    // Sends the request a list screen sends and waits for its callback; true when it succeeded.
    bool listRequestSucceeds()
    {
        const qsizetype calls = delegate->calls->size();
        client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
        return waitForCalls(int(calls) + 1) && delegate->calls->last().status;
    }
};

// A request, a pause in which the kept-open connection dies without the app seeing it, and a
// second request: the second goes on a new connection, so both succeed, and the server has each
// once (the request sent into the dead connection never reached it).
TEST_F(KeptConnectionTest, RequestAfterTheIdleConnectionDiedGetsThroughOnce)
{
    using End = CaptureServer::IdleEnd;
    struct Row {
        const char* label;
        int serverIdleMs;  // how long the connection lives unused
        End end;
        int pauseMs;       // the pause between the requests, as the monotonic clock sees it
        qint64 sleptMs;    // how much longer the app's clock says it was (the machine slept)
    } rows[] = {
        {"the server forgot the idle connection and resets it", 300, End::Reset, 400, 0},
        {"the server's idle close crosses the request", 300, End::Close, 400, 0},
        // Asleep, the monotonic clock stands still; a NAT or the server forgot the connection.
        {"the machine slept", 0, End::Reset, 0, 3600 * 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CaptureServer keptOpen;
        keptOpen.keepConnectionsOpen(row.serverIdleMs, row.end);
        platform::Config::setCurrent(platform::Config(
            QJsonObject{{"apiBaseUrl", keptOpen.apiBaseUrl()}, {"requestKey", kTestRequestKey}}));
        auto clock = std::make_shared<platform::FakeClock>();
        platform::Clock::install(clock);
        api::HttpClient::setConnectionIdleLimitMs(150);

        ASSERT_TRUE(listRequestSucceeds());
        // Kept in real time: the pause is the case itself, no work ends in it (the connection
        // stands idle past the server's real idle time and the app's limit on the monotonic
        // clock, which no fake clock moves).
        QTest::qWait(row.pauseMs);
        clock->advance(row.sleptMs);
        EXPECT_TRUE(listRequestSucceeds());
        EXPECT_EQ(keptOpen.requests().size(), 2);
        platform::Clock::install(nullptr);
        api::HttpClient::closeNetwork();
    }
}

// Requests that follow one another at once share one connection: no new connection (and, over
// https, no new handshake) for each.
TEST_F(KeptConnectionTest, RequestsInABurstShareOneConnection)
{
    server.keepConnectionsOpen(60000, CaptureServer::IdleEnd::Reset);
    int answered = 0;
    std::function<void()> next = [&] {
        client->postURLRequestWithValuesDictionary(
            {{"pageindex", answered + 1}}, "home/houselist",
            [&](const api::Answer&) {
                if (++answered < 3)
                    next();
            },
            [](const api::HttpError& error) { ADD_FAILURE() << error.text.toStdString(); });
    };
    next();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 3; }, 30000));
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.connectionCount(), 1);
}

// Behind a proxy that wants a password (given in http_proxy, as a desktop sets it), the first
// request on each connection to the proxy gets through too, and reaches the server once.
TEST_F(KeptConnectionTest, RequestsThroughAProxyThatAsksForAPasswordGetThroughOnce)
{
    CaptureServer proxy;
    proxy.requireProxyCredentials("broker", "proxy pass");
    proxy.keepConnectionsOpen(60000, CaptureServer::IdleEnd::Reset);
    const EnvironmentSetting httpProxy("http_proxy", "http://broker:proxy%20pass@127.0.0.1:"
                                                         + QByteArray::number(QUrl(proxy.apiBaseUrl()).port()));
    const EnvironmentSetting noProxy("no_proxy", QByteArray());
    // Qt never sends a request for a loopback address through a proxy: the server has a name
    // only the proxy knows.
    platform::Config::setCurrent(platform::Config(
        QJsonObject{{"apiBaseUrl", "http://api.qorv-origin.test/app/v1/"}, {"requestKey", kTestRequestKey}}));
    api::HttpClient::setConnectionIdleLimitMs(150);
    auto clock = std::make_shared<platform::FakeClock>();
    platform::Clock::install(clock);

    EXPECT_TRUE(listRequestSucceeds());
    // Past the idle limit (by the app's clock) the next request opens a new connection to the proxy.
    clock->advance(300);
    EXPECT_TRUE(listRequestSucceeds());
    ASSERT_EQ(proxy.requests().size(), 2);
    EXPECT_EQ(proxy.requests().last().target, "http://api.qorv-origin.test/app/v1/home/houselist");
    EXPECT_EQ(proxy.requests().last().fields().value("k"), kTestRequestKey);

    // A server the request reaches without the proxy never sees the proxy's password.
    platform::Config::setCurrent(platform::Config(
        QJsonObject{{"apiBaseUrl", server.apiBaseUrl()}, {"requestKey", kTestRequestKey}}));
    EXPECT_TRUE(listRequestSucceeds());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(server.last().headers.contains("proxy-authorization"));
    EXPECT_EQ(proxy.requests().size(), 2);
}

}  // namespace
}  // namespace apitest
