// Every request method against a capturing server: sample arguments in, path, exact fields and
// the callback that answers out; and an answer saying the session is gone, which ends it once
// rather than reaching the screen that asked.

#include "ApiTestSupport.h"

#include "api/SessionGuard.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/NotificationCenter.h"
#include "support/Session.h"

#include <functional>

namespace apitest {
namespace {

using Fields = QMap<QString, QString>;

struct CatalogueRow {
    const char* label;
    std::function<void(api::HttpClient&)> call;
    QString path;
    Fields own;            // the method's own fields as they must arrive
    QString callback;
    bool carriesStoredPair = true;
};

const QString kStoredName = QStringLiteral("13800138000");
const QString kStoredHash = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

QList<CatalogueRow> catalogue()
{
    using C = api::HttpClient;
    return {
        {"citylist", [](C& c) { c.postHomeCitylist(); }, "home/citylist", {}, "getHomeCitylistWithStatus"},
        // The stored pair replaces the typed one.
        {"login", [](C& c) { c.postLoginWithUserName("13900000000", "typedhash"); }, "user/login", {},
         "getLoginWithStatus"},
        {"getvericode", [](C& c) { c.postidentifySmsWithWithtel("13800138000", "2", "1"); }, "identify/getvericode",
         {{"receiver", "13800138000"}, {"receivertype", "1"}, {"actiontype", "2"}}, "getidentifySmsWithStatus"},
        {"checkvericode",
         [](C& c) { c.postUserCheckvericodeWithWithreceiver("13800138000", "1", "1", "123456"); },
         "identify/checkvericode",
         {{"receiver", "13800138000"}, {"actiontype", "1"}, {"receivertype", "1"}, {"vericode", "123456"}},
         "getUserCheckvericodeWithStatus"},
        {"email", [](C& c) { c.postidentifyemailWithusername("someone", "a@b.cn", "1"); }, "identify/email",
         {{"email", "a@b.cn"}, {"type", "1"}}, "getidentifyEmailWithStatus"},
        {"register", [](C& c) { c.postuserRegisterWithtel("13800138001", "654321", "newhash", " 张 三 "); },
         "user/register",
         {{"phone", "13800138001"}, {"vericode", "654321"}, {"newpassword", "newhash"}, {"realname", " 张 三 "},
          {"cityid", "273"}},
         "getuserRegisterWithStatus"},
        {"changepassword", [](C& c) { c.postuserChangepasswordWithusername("13800138000", "oldh", "newh"); },
         "user/changepassword", {{"oldpassword", "oldh"}, {"newpassword", "newh"}},
         "getuserChangepasswordWithStatus"},
        {"resetpassword", [](C& c) { c.postuserResetpasswordWithreceiver("13800138000", "1", "111111", "nh"); },
         "user/resetpassword",
         {{"receiver", "13800138000"}, {"receivertype", "1"}, {"vericode", "111111"}, {"newpassword", "nh"}},
         "getuserResetpasswordWithStatus", false},
        {"houselist", [](C& c) { c.postHomeHouselistWithareaid("12", "3", "0", "2", "10", "77", "2"); },
         "home/houselist",
         {{"listtype", "2"}, {"areaid", "12"}, {"housetype", "3"}, {"cid", "77"}, {"iscollected", "0"},
          {"pageindex", "2"}, {"pagesize", "10"}},
         "getHomeHouselistWithStatus"},
        {"newslist", [](C& c) { c.posthomeNewslistWithhid("h9", "1", "1", "10"); }, "home/newslist",
         {{"hid", "h9"}, {"htype", "1"}, {"pageindex", "1"}, {"pagesize", "10"}}, "gethomeNewslistWithStatus"},
        {"arealist", [](C& c) { c.posthomeArealistWithcityid("273"); }, "home/arealist", {{"cityid", "273"}},
         "gethomeArealistWithStatus"},
        // Its name and password arguments never travel.
        {"housedetail", [](C& c) { c.posthomeHousedetailWithhid("s5", "someone", "pw"); }, "home/housedetail",
         {{"sid", "s5"}}, "gethomeHousedetailWithStatus"},
        {"addcollectedhouse", [](C& c) { c.postuserAddcollectedhouseWithhouseId("s7", 3, true); },
         "user/addcollectedhouse", {{"sid", "s7"}, {"addorrm", "True"}}, "getuserAddcollectedhouseWithStatus"},
        {"removecollectedhouse", [](C& c) { c.postuserAddcollectedhouseWithhouseId("s7", 3, false); },
         "user/addcollectedhouse", {{"sid", "s7"}, {"addorrm", "False"}}, "getuserAddcollectedhouseWithStatus"},
        {"contactcar",
         [](C& c) { c.postcustomerContactcarWithhid("s1", "c2", "False", "2026-12-14 09:30", "天府广场 A口"); },
         "customer/contactcar",
         {{"sid", "s1"}, {"cid", "c2"}, {"isinstant", "False"}, {"departuretime", "2026-12-14 09:30"},
          {"position", "天府广场 A口"}},
         "getcustomerContactcarWithStatus"},
        {"getcustomerlist", [](C& c) { c.postCustomerGetcustomerlistWtihhid("h1", "3", "王", "0", "2", "1", "10"); },
         "customer/getcustomerlist",
         {{"hid", "h1"}, {"recommended", "3"}, {"cnamelike", "王"}, {"statusfilter", "0"}, {"sort", "2"},
          {"pageindex", "1"}, {"pagesize", "10"}},
         "getCustomerGetcustomerlistWithStatus"},
        {"addcustomer",
         [](C& c) { c.postcustomeraddcustomerWtihname("李四", "13700000000", "2", "9", "50", "120", "高新区"); },
         "customer/addcustomer",
         {{"name", "李四"}, {"phone", "13700000000"}, {"sex", "2"}, {"housetype", "9"}, {"budgetmin", "50"},
          {"budgetmax", "120"}, {"area", "高新区"}},
         "getcustomeraddcustomerWithStatus"},
        {"getcustomerdetail", [](C& c) { c.postcustomerGetcustomerdetailWithcid("41"); },
         "customer/getcustomerdetail", {{"cid", "41"}}, "getcustomerGetcustomerdetailWithStatus"},
        {"recommendcustomer", [](C& c) { c.postcustomerRecommendcustomerWithhid("s3", "11,5,23"); },
         "customer/recommendcustomer", {{"sid", "s3"}, {"cid", "11,5,23"}}, "getcustomerRecommendcustomerWithStatus"},
        {"getwallet", [](C& c) { c.postuserGetwallet(); }, "wealth/getwallet", {}, "getuserGetwalletWithStatus"},
        {"accounttransfer", [](C& c) { c.postwealthAccounttransferWithincomeids("4,9,", "1234.50"); },
         "wealth/accounttransfer", {{"incomeids", "4,9,"}, {"sum", "1234.50"}}, "getwealthAccounttransferWithStatus"},
        {"getincomelist", [](C& c) { c.postwealthGetincomelistWithistransferred("0", "1", "100"); },
         "wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}},
         "getwealthGetincomelistWithStatus"},
        {"gettransferlist", [](C& c) { c.postwealthGettransferlistPageindex("3", "10"); }, "wealth/gettransferlist",
         {{"pageindex", "3"}, {"pagesize", "10"}}, "getwealthGettransferlistWithStatus"},
        {"getdebitcardinfo", [](C& c) { c.postwealthgetdebitcardinfo(); }, "wealth/getdebitcardinfo", {},
         "getwealthgetdebitcardinfoWithStatus"},
        {"adddebitcard", [](C& c) { c.postwealthAdddebitcardbankid("000003", "6217000000000000", ""); },
         "wealth/adddebitcard", {{"bank", "000003"}, {"bankcard", "6217000000000000"}, {"vericode", ""}},
         "getwealthAdddebitcardWithStatus"},
        {"getsharinglist", [](C& c) { c.postwealthGetsharinglistWithstatus("4", "2", "10"); },
         "wealth/getsharinglist", {{"status", "4"}, {"pageindex", "2"}, {"pagesize", "10"}},
         "getwealthGetsharinglistWithStatus"},
        {"shareactivity", [](C& c) { c.postwealthShareactivityWithaid("a8", "6"); }, "wealth/shareactivity",
         {{"aid", "a8"}, {"sharingtype", "6"}}, "getwealthShareactivityWithStatus"},
        {"getrankinglist", [](C& c) { c.postwealthgetrankinglistrankingtype("2", "10"); }, "wealth/getrankinglist",
         {{"rankingtype", "2"}, {"topnum", "10"}}, "getwealthgetrankinglistWithStatus"},
        {"getuserinfo", [](C& c) { c.postGetShopInformation(); }, "user/getuserinfo", {}, "getShopInformationWithStatus"},
        {"updateuserinfo",
         [](C& c) { c.postChangUserInfoWithValueArray({"/img/a.jpg", "13800138000", "1", "小王", "273", "诚信"}); },
         "user/updateuserinfo",
         {{"headimg", "/img/a.jpg"}, {"phone", "13800138000"}, {"sex", "1"}, {"nickname", "小王"}, {"cityid", "273"},
          {"declaration", "诚信"}},
         "getChangeUserInfoWithStatus"},
        {"updateapp", [](C& c) { c.postUpdataVersionWith("2", "1.0.15.2"); }, "common/updateapp",
         {{"apptype", "2"}, {"curversion", "1.0.15.2"}}, "getUpdataVersionWithStatus"},
        // Extra values beyond the seventh are ignored.
        {"alreadybuildings",
         [](C& c) { c.postAlreadyBuildingsWithValueArray({"3", "", "", "0", "1", "1", "10", "extra"}); },
         "home/houselist",
         {{"listtype", "3"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"}, {"iscollected", "1"}, {"pageindex", "1"},
          {"pagesize", "10"}},
         "getAlreadyBuildingsWithStatus"},
    };
}

class RequestCatalogueTest : public ApiFixture {};

TEST_F(RequestCatalogueTest, EveryMethodSendsItsPathAndExactFieldsAndAnswersThroughItsCallback)
{
    store("lusername", kStoredName);
    store("lpassword", kStoredHash);
    const QList<CatalogueRow> rows = catalogue();
    ASSERT_EQ(rows.size(), 32);   // 31 methods, the collect toggle both ways
    int n = 0;
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.label);
        row.call(*client);
        ++n;
        ASSERT_TRUE(server.waitForRequests(n));
        ASSERT_TRUE(waitForCalls(n));
        const CaptureServer::Request& request = server.last();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(QString::fromUtf8(request.target), "/app/v1/" + row.path);

        Fields expected = row.own;
        expected.insert("k", kTestRequestKey);
        if (row.carriesStoredPair) {
            expected.insert("username", kStoredName);
            expected.insert("password", kStoredHash);
        }
        EXPECT_EQ(request.fields(), expected);
        EXPECT_EQ(request.pairs().size(), expected.size()) << "a key went out twice";

        const Call& call = delegate->calls->last();
        EXPECT_EQ(call.name, row.callback);
        EXPECT_TRUE(call.status);
        ASSERT_TRUE(call.answer.has_value());
        EXPECT_EQ(call.answer->value("result").toInt(), 1);
    }
}

TEST_F(RequestCatalogueTest, GenericRequestsSendTheirDictionaryAsText)
{
    struct Row {
        const char* label;
        QJsonObject values;
        QString path;
        Fields expected;
    };
    const QList<Row> rows = {
        {"update check, a number", {{"apptype", 2}, {"curversion", "1.0.15.2"}}, "common/updateapp",
         {{"apptype", "2"}, {"curversion", "1.0.15.2"}}},
        {"new messages", {{"mtype", "1"}, {"lasttime", "2026-12-01T08:00:00.5"}}, "home/getnewmsgno",
         {{"mtype", "1"}, {"lasttime", "2026-12-01T08:00:00.5"}}},
        {"avatar, Base64 keeps + / =", {{"filedata", "ab+/cd=="}}, "user/updatefile", {{"filedata", "ab+/cd=="}}},
        {"own password field is replaced by the stored hash", {{"password", "mine"}, {"sid", "9"}},
         "home/activityrule", {{"sid", "9"}}},
    };
    store("lusername", kStoredName);
    store("lpassword", kStoredHash);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        bool done = false;
        client->postURLRequestWithValuesDictionary(row.values, row.path, [&](const api::Answer&) { done = true; },
                                                   [&](const api::HttpError&) { done = true; });
        ASSERT_TRUE(server.waitForRequests(++n));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
        Fields expected = row.expected;
        expected.insert("k", kTestRequestKey);
        expected.insert("username", kStoredName);
        expected.insert("password", kStoredHash);
        EXPECT_EQ(QString::fromUtf8(server.last().target), "/app/v1/" + row.path);
        EXPECT_EQ(server.last().fields(), expected);
    }
}

// ---- An answer saying the session is gone ----

const QByteArray kNoSession = R"({"result":0,"errcode":1009,"message":"登录已失效,请重新登录","data":null})";

class SessionGoneTest : public ApiFixture {
protected:
    void SetUp() override
    {
        ApiFixture::SetUp();
        platform::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<void>(m_listener), api::SessionGuard::kSessionEndedNotification,
            [ends = m_ends](const platform::Notification& n) { ends->append(n.userInfo.value("message").toString()); });
    }
    // The broker signed in: the stored name, password hash and session value every request carries.
    void signedIn()
    {
        store("lusername", kStoredName);
        store("lpassword", kStoredHash);
        store("usercod", "sess-1");
    }
    // Every exchange sent so far has ended and what its end started has run.
    bool answered(int requests)
    {
        return server.waitForRequests(requests) && qorvtest::waitForRest(qorvtest::networkIdle);
    }
    static QString storedText(const char* key)
    {
        return support::SettingsStore::instance().read(QString::fromLatin1(key)).toString();
    }
    // The endings told so far, each with its message.
    std::shared_ptr<QStringList> m_ends = std::make_shared<QStringList>();

private:
    std::shared_ptr<int> m_listener = std::make_shared<int>(0);
};

// Every request method and the generic request, sent while signed in and answered "no session":
// the session ends, once per request here since each is sent under a fresh sign-in; the screen
// that asked hears nothing (its screen goes with the session), and the refused password and the
// session value are no longer stored. The sign-in's own answer, and a request that carries no
// stored password (the reset), reach their screens as any answer does.
TEST_F(SessionGoneTest, EveryRequestCarryingThePasswordEndsTheSessionInsteadOfReachingItsScreen)
{
    server.setReply({200, kNoSession});
    int sent = 0;
    for (const CatalogueRow& row : catalogue()) {
        SCOPED_TRACE(row.label);
        signedIn();
        const bool ends = row.carriesStoredPair && row.path != "user/login";
        const qsizetype calls = delegate->calls->size();
        const qsizetype endsBefore = m_ends->size();
        row.call(*client);
        ASSERT_TRUE(answered(++sent));
        EXPECT_EQ(m_ends->size(), endsBefore + (ends ? 1 : 0));
        EXPECT_EQ(delegate->calls->size(), calls + (ends ? 0 : 1)) << "the answer reached the screen: " << ends;
        EXPECT_EQ(storedText("lpassword"), ends ? QString() : kStoredHash);
        EXPECT_EQ(storedText("usercod"), ends ? QString() : QStringLiteral("sess-1"));
        // The number stays, for the login form.
        EXPECT_EQ(storedText("lusername"), kStoredName);
    }
    ASSERT_FALSE(m_ends->isEmpty());
    EXPECT_EQ(m_ends->last(), QStringLiteral("登录已失效,请重新登录"));

    signedIn();
    bool blockRan = false;
    client->postURLRequestWithValuesDictionary(QJsonObject{{"mtype", "1"}}, "home/msglist",
                                               [&](const api::Answer&) { blockRan = true; },
                                               [&](const api::HttpError&) { blockRan = true; });
    const qsizetype endsBefore = m_ends->size();
    ASSERT_TRUE(answered(++sent));
    EXPECT_FALSE(blockRan);
    EXPECT_EQ(m_ends->size(), endsBefore + 1);
    EXPECT_EQ(storedText("lpassword"), QString());
}

// Requests out together when the session ends (a screen's list and its badge, a pull while a page
// loads) end it once: the answers of the others say nothing more. What is sent after it carries
// no password, and its answer is its screen's again. An answer to a request sent before a logout
// or a new sign-in belongs to a session already over, and ends nothing.
TEST_F(SessionGoneTest, RequestsInFlightAsTheSessionEndsEndItOnceAndLaterOnesCarryNoPassword)
{
    server.setReply({200, kNoSession});
    signedIn();
    int sent = 0;
    bool blockRan = false;
    client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
    client->postuserGetwallet();
    client->postcustomerGetcustomerdetailWithcid("41");
    client->postURLRequestWithValuesDictionary(QJsonObject{{"mtype", "1"}}, "home/getnewmsgno",
                                               [&](const api::Answer&) { blockRan = true; },
                                               [&](const api::HttpError&) { blockRan = true; });
    sent += 4;
    ASSERT_TRUE(answered(sent));
    EXPECT_EQ(m_ends->size(), 1);
    EXPECT_TRUE(delegate->calls->isEmpty());
    EXPECT_FALSE(blockRan);

    client->postuserGetwallet();
    ASSERT_TRUE(answered(++sent));
    EXPECT_FALSE(server.last().fields().contains("password"));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=");
    EXPECT_EQ(m_ends->size(), 1);
    ASSERT_EQ(delegate->calls->size(), 1);
    EXPECT_EQ(delegate->calls->last().name, "getuserGetwalletWithStatus");

    for (const char* change : {"logout", "sign-in"}) {
        SCOPED_TRACE(change);
        signedIn();
        const qsizetype calls = delegate->calls->size();
        client->postuserGetwallet();
        if (QByteArray(change) == "logout") support::Session::signOut();
        else support::Session::signIn(kStoredName, "another_1", QJsonObject{{"userid", "7"}});
        const QString hashAfter = storedText("lpassword");
        ASSERT_TRUE(answered(++sent));
        EXPECT_EQ(m_ends->size(), 1);
        EXPECT_EQ(delegate->calls->size(), calls);
        EXPECT_EQ(storedText("lpassword"), hashAfter) << "the session in use now was ended";
    }
}

// Only an answer that did not carry the request out and says "no session" ends it; the code read
// as answers' numbers are, text or number. Any other answer is its screen's.
TEST_F(SessionGoneTest, OnlyARefusalForNoSessionEndsIt)
{
    const struct {
        const char* label;
        QByteArray body;
        std::optional<QString> told;  // the end's message; none: delivered
    } cases[] = {
        {"the server's words", kNoSession, QStringLiteral("登录已失效,请重新登录")},
        {"no words, the code as text", R"({"result":"0","errcode":"1009"})", QStringLiteral("登录已失效,请重新登录")},
        {"words of its own", R"({"result":0,"errcode":1009,"message":"请先登录"})", QStringLiteral("请先登录")},
        {"carried out", R"({"result":1,"errcode":1009,"message":"x","data":{}})", std::nullopt},
        {"another refusal", R"({"result":0,"errcode":1,"message":"原密码错误"})", std::nullopt},
        {"the number locked at login", R"({"result":0,"errcode":1011,"message":"登录失败次数过多"})", std::nullopt},
        {"no JSON object", "<html>502</html>", std::nullopt},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        signedIn();
        server.setReply({200, c.body});
        const qsizetype calls = delegate->calls->size();
        const qsizetype ends = m_ends->size();
        client->postGetShopInformation();
        ASSERT_TRUE(answered(++sent));
        EXPECT_EQ(delegate->calls->size(), calls + (c.told ? 0 : 1));
        EXPECT_EQ(m_ends->size(), ends + (c.told ? 1 : 0));
        if (c.told && m_ends->size() > ends) {
            EXPECT_EQ(m_ends->last(), *c.told);
        }
        EXPECT_EQ(storedText("lpassword"), c.told ? QString() : kStoredHash);
    }
}

}  // namespace
}  // namespace apitest
