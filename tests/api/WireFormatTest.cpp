// The form body, the fixed fields, the stored pair and the headers as they reach the server.

#include "ApiTestSupport.h"

#include "support/SettingsStore.h"

namespace apitest {
namespace {

class WireFormatTest : public ApiFixture {};

TEST(FormBody, SortsByKeyWithoutCaseAndEncodesEachKeyAndValueAlone)
{
    const api::HttpClient::Fields fields = {
        {"username", "a&username=x"}, {"b", "x y"},       {"Password", "p+q"},       {"A", "1"},
        {"k", "K"},                    {"z", "[a].~-_"},   {"中", "成都/=?#;!@$'(),*"},
    };
    EXPECT_EQ(api::HttpClient::formBody(fields),
              "A=1&b=x%20y&k=K&Password=p%2Bq&username=a%26username%3Dx&z=[a].~-_"
              "&%E4%B8%AD=%E6%88%90%E9%83%BD%2F%3D%3F%23%3B%21%40%24%27%28%29%2C%2A");
    EXPECT_EQ(api::HttpClient::formBody({}), "");
    // Keys that differ only in case keep one fixed order.
    EXPECT_EQ(api::HttpClient::formBody({{"key", "2"}, {"Key", "1"}}), "Key=1&key=2");
}

TEST_F(WireFormatTest, TypedSeparatorsArriveAsTypedAndAddNoField)
{
    client->postLoginWithUserName("a&username=x", "+p w=1");
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.last().body, "k=" + kTestRequestKey.toUtf8() + "&password=%2Bp%20w%3D1&username=a%26username%3Dx");
    const QList<QPair<QString, QString>> expected = {
        {"k", kTestRequestKey}, {"password", "+p w=1"}, {"username", "a&username=x"}};
    EXPECT_EQ(server.last().pairs(), expected);
}

TEST_F(WireFormatTest, HeadersCarryTheSessionCookieAndTheFormType)
{
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(1));
    {
        const auto& headers = server.last().headers;
        // Nothing stored yet: a cookie that names no session.
        EXPECT_EQ(headers.value("cookie"), "ASP.NET_SessionId=");
        EXPECT_EQ(headers.value("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_TRUE(headers.value("accept-language").contains(";q=1")) << headers.value("accept-language").constData();
        EXPECT_FALSE(headers.value("user-agent").isEmpty());
        EXPECT_TRUE(headers.value("user-agent").contains("Scale/")) << headers.value("user-agent").constData();
    }

    store("usercod", "5f2a9c");
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=5f2a9c");

    // After a logout the value is the empty text; a stored line break cannot add a header.
    store("usercod", "");
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=");
    store("usercod", "ab\r\nX-Evil: 1");
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=abX-Evil: 1");
    EXPECT_FALSE(server.last().headers.contains("x-evil"));
}

TEST_F(WireFormatTest, ServerSetCookiesNeverReplaceTheStoredSession)
{
    store("usercod", "fromapp");
    server.setExtraHeaders("Set-Cookie: ASP.NET_SessionId=fromserver; path=/\r\n"
                           "Set-Cookie: other=1; path=/\r\n");
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(1));
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=fromapp");

    // Logout empties the stored value: the server's cookie does not come back either.
    store("usercod", "");
    client->postHomeCitylist();
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=");
}

TEST_F(WireFormatTest, RedirectIsAFailedExchangeAndIsNotFollowed)
{
    for (int status : {301, 302, 307, 308}) {
        server.clear();
        delegate->calls->clear();
        CaptureServer::Reply reply;
        reply.status = status;
        server.setExtraHeaders("Location: " + server.apiBaseUrl().toUtf8() + "elsewhere\r\n");
        server.setReply(reply);
        client->postLoginWithUserName("13800000000", "hash");
        ASSERT_TRUE(waitForCalls(1)) << status;
        EXPECT_FALSE(delegate->calls->at(0).status) << status;
        EXPECT_FALSE(delegate->calls->at(0).answer.has_value()) << status;
        // A followed redirect would have reached the server before the callback came.
        EXPECT_EQ(server.requests().size(), 1) << status;
    }
}

TEST_F(WireFormatTest, RequestIgnoresCachesAndGivesUpAfterTenSeconds)
{
    const QNetworkRequest request = client->networkRequest("home/houselist");
    EXPECT_EQ(request.url().toString(), server.apiBaseUrl() + "home/houselist");
    EXPECT_EQ(request.transferTimeout(), 10000);
    EXPECT_EQ(request.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(), int(QNetworkRequest::AlwaysNetwork));
    EXPECT_FALSE(request.attribute(QNetworkRequest::CacheSaveControlAttribute).toBool());
}

// What is stored under the name and hash decides whether they travel.
TEST_F(WireFormatTest, StoredPairIsSentOnlyWhenStoredAndNotBlank)
{
    struct Row {
        const char* label;
        QJsonValue name;
        QJsonValue hash;
        bool sent;
    };
    const QList<Row> rows = {
        {"never written", QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Undefined), false},
        {"empty texts (after logout)", "", "", false},
        {"blank texts", "   ", "\t ", false},
        {"null markers", "<null>", "(null)", false},
        {"JSON null", QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Null), false},
        {"stored", "13800138000", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        clearStore();
        if (!row.name.isUndefined())
            store("lusername", row.name);
        if (!row.hash.isUndefined())
            store("lpassword", row.hash);
        client->postLoginWithUserName("typed", "typedhash");
        client->postGetShopInformation();
        n += 2;
        ASSERT_TRUE(server.waitForRequests(n));
        const auto& requests = server.requests();
        const QMap<QString, QString> login = requests[n - 2].fields();
        const QMap<QString, QString> info = requests[n - 1].fields();
        if (row.sent) {
            EXPECT_EQ(login.value("username"), row.name.toString());
            EXPECT_EQ(login.value("password"), row.hash.toString());
            EXPECT_EQ(info, (QMap<QString, QString>{{"k", kTestRequestKey},
                                                    {"username", row.name.toString()},
                                                    {"password", row.hash.toString()}}));
        } else {
            EXPECT_EQ(login, (QMap<QString, QString>{{"k", kTestRequestKey},
                                                     {"username", "typed"},
                                                     {"password", "typedhash"}}));
            EXPECT_EQ(info, (QMap<QString, QString>{{"k", kTestRequestKey}}));
        }
    }
}

// A failed reset from the account-security menu must leave the signed-in broker able to retry:
// the request carries neither name nor hash, and the store keeps both.
TEST_F(WireFormatTest, ResetPasswordCarriesNoStoredPairAndKeepsTheStore)
{
    store("lusername", "13800138000");
    store("lpassword", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    server.setReply({500, "{}", CaptureServer::Mode::Answer});
    client->postuserResetpasswordWithreceiver("13800138000", "1", "123456", "newhash");
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_FALSE(delegate->calls->last().status);
    const auto fields = server.last().fields();
    EXPECT_FALSE(fields.contains("username"));
    EXPECT_FALSE(fields.contains("password"));
    EXPECT_EQ(fields.value("newpassword"), "newhash");
    EXPECT_EQ(support::SettingsStore::instance().read("lusername").toString(), "13800138000");
    EXPECT_EQ(support::SettingsStore::instance().read("lpassword").toString(), "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
}

// A value list shorter than its key list sends nothing and reports failure one turn later, so the
// caller's progress indicator, shown right after the call, is still dismissed.
TEST_F(WireFormatTest, ShortValueListSendsNothingAndFailsOnTheNextTurn)
{
    client->postAlreadyBuildingsWithValueArray({"3", "", "", "0", "1", "1"});
    client->postChangUserInfoWithValueArray({"/img/a.jpg", "13800138000", "1", "小王", "273"});
    EXPECT_TRUE(delegate->calls->isEmpty()) << "reported before the caller could show its indicator";
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(delegate->calls->at(0).name, "getAlreadyBuildingsWithStatus");
    EXPECT_EQ(delegate->calls->at(1).name, "getChangeUserInfoWithStatus");
    for (const Call& call : *delegate->calls) {
        EXPECT_FALSE(call.status);
        EXPECT_FALSE(call.answer.has_value());
    }
    // A request sent after them is answered, and every exchange the app started has ended: one
    // they sent would have reached the server by now.
    client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
    ASSERT_TRUE(waitForCalls(3));
    ASSERT_TRUE(QTest::qWaitFor([] { return qorvtest::networkIdle(); }, 30000));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().target.endsWith("home/houselist"));
}

}  // namespace
}  // namespace apitest
