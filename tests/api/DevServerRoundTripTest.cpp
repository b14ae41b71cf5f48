// Round trips through the local operator server, started in-process: login, the session cookie,
// the request key check and each fault the server can inject.

#include "ApiTestSupport.h"

#include "devserver/DevServer.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

namespace apitest {
namespace {

using qorvtest::kDemoPassword;
using qorvtest::kDemoPhone;
const char* const kDevKey = qorvtest::kDevRequestKey;

// One server serves the whole suite, while each test gets its own client and delegate. Anything a
// test leaves in the server's database or request counters is visible to the tests after it.
class DevServerRoundTripTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        devserver::Options options;
        // An in-memory database leaves no file behind and goes away with the server.
        options.dbPath = ":memory:";
        options.requestKey = kDevKey;
        s_server = new devserver::DevServer(options);
        ASSERT_GT(s_server->start(), 0);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        qorvtest::resetProcessServices();
        ASSERT_NE(s_server, nullptr);
        // Saved before it is replaced below, so that TearDown can restore it for tests outside
        // this suite.
        m_saved = platform::Config::current();
        platform::Config::setCurrent(platform::Config(QJsonObject{
            {"apiBaseUrl", QString::fromStdString(s_server->baseUrl()) + "/app/v1/"}, {"requestKey", kDevKey}}));
        clear();
        // The server outlives each test, so a fault left set would hit the next one; TearDown
        // clears them as well.
        s_server->clearFaults();
        client = api::HttpClient::create();
        client->setDelegate(delegate);
    }
    void TearDown() override
    {
        s_server->clearFaults();
        clear();
        platform::Config::setCurrent(m_saved);
        qorvtest::resetProcessServices();
    }
    static void clear()
    {
        for (const char* key : {"lusername", "lpassword", "usercod"})
            support::SettingsStore::instance().remove(QString::fromLatin1(key));
    }
    // Waits for one callback beyond those already recorded: with 1 in the list it waits for 2.
    // Call it right after making the request, before the event loop runs again, or the awaited
    // callback would already be counted and the wait would time out. The returned reference is
    // good only until another callback is recorded.
    const Call& next()
    {
        const int n = int(delegate->calls->size()) + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->calls->size() >= n; }, 30000));
        return delegate->calls->last();
    }
    // Dereferences the answer without checking, so the caller must first have asserted that there
    // is one.
    static qint64 result(const Call& call) { return support::Values::intValue(call.answer->value("result")); }

    static devserver::DevServer* s_server;
    std::shared_ptr<api::HttpClient> client;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

private:
    platform::Config m_saved;
};

devserver::DevServer* DevServerRoundTripTest::s_server = nullptr;

TEST_F(DevServerRoundTripTest, LoginThenTheSessionCookieAloneNamesTheBroker)
{
    // The login call is given the hash, not the password itself; the same hash is what the
    // stored-pair test keeps under "lpassword".
    client->postLoginWithUserName(kDemoPhone, support::ValidateHelper::myThreedMD5(kDemoPassword));
    const Call& login = next();
    ASSERT_TRUE(login.status);
    ASSERT_TRUE(login.answer.has_value());
    EXPECT_EQ(result(login), 1);
    // The session value is copied by the test from the answer into the "usercod" setting, which
    // later requests take their session from.
    const QString session = login.answer->value("usercod").toString();
    ASSERT_FALSE(session.isEmpty());

    // No stored name or hash: only the cookie can name the broker.
    support::SettingsStore::instance().write("usercod", session);
    client->postGetShopInformation();
    const Call& info = next();
    ASSERT_TRUE(info.status && info.answer.has_value());
    EXPECT_EQ(result(info), 1);
    EXPECT_TRUE(info.answer->value("data").isObject());

    // Without a session the same request is refused with a message.
    support::SettingsStore::instance().write("usercod", "");
    // The refusal is an ordinary HTTP success: status stays true, and only result and message tell
    // that the server said no.
    client->postGetShopInformation();
    const Call& refused = next();
    ASSERT_TRUE(refused.status && refused.answer.has_value());
    EXPECT_NE(result(refused), 1);
    EXPECT_FALSE(refused.answer->value("message").toString().isEmpty());
}

// No login is made here and "usercod" was removed in SetUp, so a result of 1 shows that the stored
// name and hash are enough.
TEST_F(DevServerRoundTripTest, StoredPairSignsEveryRequest)
{
    support::SettingsStore::instance().write("lusername", kDemoPhone);
    support::SettingsStore::instance().write("lpassword", support::ValidateHelper::myThreedMD5(kDemoPassword));
    // The counter runs on across the suite, so only the difference is compared, never the absolute
    // number.
    const int before = s_server->requestCount("home/houselist");
    client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
    const Call& list = next();
    ASSERT_TRUE(list.status && list.answer.has_value());
    EXPECT_EQ(result(list), 1);
    EXPECT_TRUE(list.answer->value("data").toObject().value("item").isArray());
    EXPECT_EQ(s_server->requestCount("home/houselist"), before + 1);
}

TEST_F(DevServerRoundTripTest, AWrongRequestKeyIsRefused)
{
    // Works on a copy in which only the key differs, so the address still leads to the server and
    // the refusal can be put down to the key.
    platform::Config config = platform::Config::current();
    config.set("requestKey", "not-the-key");
    platform::Config::setCurrent(config);
    client->postHomeCitylist();
    const Call& call = next();
    ASSERT_TRUE(call.status && call.answer.has_value());
    EXPECT_NE(result(call), 1);
}

TEST_F(DevServerRoundTripTest, InjectedFaultsReachTheCallbackAsTheyShould)
{
    using B = devserver::Fault::Body;
    // Starts from a default Fault and lets the lambda change it, so each row below differs from
    // normal behaviour in a single field.
    const auto fault = [](auto&& set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    struct Row {
        const char* label;
        devserver::Fault fault;
        // Kept apart from hasAnswer because the two vary separately: a body that is not a JSON
        // object still reports status true, but with no answer.
        bool status;
        bool hasAnswer;
    };
    const QList<Row> rows = {
        {"not JSON", fault([](auto& f) { f.body = B::NotJson; }), true, false},
        {"a JSON list", fault([](auto& f) { f.body = B::JsonList; }), true, false},
        {"data null", fault([](auto& f) { f.body = B::NullData; }), true, true},
        {"an errcode", fault([](auto& f) { f.errcode = 1001; }), true, true},
        {"status 500", fault([](auto& f) { f.httpStatus = 500; }), false, false},
        {"dropped connection", fault([](auto& f) { f.drop = true; }), false, false},
        {"slower than the timeout", fault([](auto& f) { f.delayMs = 1500; }), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        s_server->setFault("home/citylist", row.fault);
        // Only the delayed row gets the short limit: 500 ms runs out well before the 1500 ms
        // delay. The other rows keep the normal timeout, so a slow machine does not fail them.
        client->setTransferTimeoutMs(row.fault.delayMs ? 500 : api::HttpClient::kTimeoutMs);
        const int before = s_server->requestCount("home/citylist");
        client->postHomeCitylist();
        const Call& call = next();
        EXPECT_EQ(call.status, row.status);
        EXPECT_EQ(call.answer.has_value(), row.hasAnswer);
        // The request went out once, also when its connection closed before any answer; slower
        // than the timeout, at most once (the client's timeout runs from the moment the request is
        // made, and on a busy machine it may give up before the server has read it).
        if (row.fault.delayMs) {
            EXPECT_LE(s_server->requestCount("home/citylist"), before + 1);
        } else {
            EXPECT_EQ(s_server->requestCount("home/citylist"), before + 1);
        }
        if (call.answer && row.fault.body == B::NullData) {
            // A missing key would read as undefined, not null, so this also proves that the key
            // itself was kept.
            EXPECT_TRUE(call.answer->value("data").isNull());
        }
        if (call.answer && row.fault.errcode) {
            // An injected errcode travels inside a successful exchange, so the callback has status
            // true and the refusal has to be read from the answer's own fields.
            EXPECT_EQ(support::Values::intValue(call.answer->value("result")), 0);
            EXPECT_EQ(support::Values::intValue(call.answer->value("errcode")), 1001);
            EXPECT_EQ(call.answer->value("message").toString(), devserver::kRefusalMessage);
        }
    }
}

}  // namespace
}  // namespace apitest
