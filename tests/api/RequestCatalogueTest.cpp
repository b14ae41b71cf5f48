// Every request method against a capturing server: sample arguments in, path, exact fields and
// the callback that answers out.

#include "ApiTestSupport.h"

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

}  // namespace
}  // namespace apitest
