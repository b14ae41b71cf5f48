// The session's one owner: what a login stores is what the client sends, a logout takes it away,
// and the shop picture and declaration stay with the broker they were loaded for.

#include "ApiTestSupport.h"

#include "support/Session.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

namespace apitest {
namespace {

using support::Session;

// Gives the raw JSON value, so a test can tell a key emptied to "" from one that is absent, which
// reads as undefined.
QJsonValue stored(const char* key) { return support::SettingsStore::instance().read(QString::fromLatin1(key)); }

// Profiles differ in the user id alone, so a test that signs in two brokers changes nothing else
// about them.
QJsonObject profileOf(const char* userId)
{
    return QJsonObject{{"userid", userId},       {"name", "王五"},          {"phone", "13800138000"},
                       {"nickname", "小王"},      {"servicetel", "4000000"}, {"markCode", "MK1"}};
}

class SessionTest : public ApiFixture {
protected:
    // Sends one request and returns the form fields the server received. The count is taken before
    // sending because earlier requests stay in the list: with one already there it waits for two,
    // so last() is the new one. The wait is an EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    QMap<QString, QString> sentFields()
    {
        const int before = server.requests().size();
        client->postHomeCitylist();
        EXPECT_TRUE(server.waitForRequests(before + 1));
        return server.last().fields();
    }
};

TEST_F(SessionTest, WhatTheLoginStoresTheClientSendsAndALogoutTakesItAway)
{
    Session::signIn("13800138000", "pass123", profileOf("77"));
    // The session value comes in as the number 4711 but is stored as the text "4711", as the check
    // further down shows.
    Session::storeSessionValueFrom(QJsonObject{{"result", 1}, {"usercod", 4711}});
    EXPECT_EQ(Session::userId(), "77");
    EXPECT_EQ(Session::typedPassword(), "pass123");

    auto fields = sentFields();
    EXPECT_EQ(fields.value("username"), "13800138000");
    EXPECT_EQ(fields.value("password"), support::ValidateHelper::myThreedMD5("pass123"));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=4711");

    // An answer without a session value keeps the stored one.
    Session::storeSessionValueFrom(QJsonObject{{"result", 1}});
    EXPECT_EQ(Session::sessionValueStored(), QJsonValue("4711"));

    Session::signOut();
    // The first map is a copy from before the logout, so a second request is needed to see what is
    // sent now.
    fields = sentFields();
    EXPECT_FALSE(fields.contains("username"));
    EXPECT_FALSE(fields.contains("password"));
    EXPECT_EQ(server.last().headers.value("cookie"), "ASP.NET_SessionId=");
    for (const char* key : {"lusername", "lpassword", "pa", "luserid", "lname", "lnickname", "lphone", "usercod"})
        EXPECT_EQ(stored(key), QJsonValue("")) << key;
    // The service number and shop code outlive the logout.
    EXPECT_EQ(stored("servicetel"), QJsonValue("4000000"));
    EXPECT_EQ(stored("markCode"), QJsonValue("MK1"));
}

TEST_F(SessionTest, ShopPictureAndDeclarationStayOnlyWithTheBrokerTheyWereLoadedFor)
{
    struct Case {
        const char* name;
        const char* writer;  // nullptr: written with no owner recorded
        const char* nextLogin;
        bool kept;
    };
    const Case cases[] = {
        {"same broker after a logout", "77", "77", true},
        {"another broker", "77", "88", false},
        {"no recorded owner", nullptr, "77", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store instance, and the last row needs no owner left over from the
        // sign-ins before it.
        support::SettingsStore::instance().close();
        if (c.writer) {
            Session::signIn("13800138000", "pass123", profileOf(c.writer));
            Session::storeShopProfile(QJsonObject{{"headimg", "/img/77.png"}, {"declaration", "诚信为本"}});
            // Logout empties luserid, so that key cannot be what tells the same broker from
            // another at the next login.
            Session::signOut();
        } else {
            // Written straight to the store, past Session, so that no owner goes with the values.
            support::SettingsStore::instance().write("headimg", "/img/77.png");
            support::SettingsStore::instance().write("declaration", "诚信为本");
        }
        // The login name and password differ from the first sign-in even for the same broker: in
        // the first row "77" matches "77" and the picture is kept all the same.
        Session::signIn("13900139000", "pass456", profileOf(c.nextLogin));
        if (c.kept) {
            EXPECT_EQ(stored("headimg"), QJsonValue("/img/77.png"));
            EXPECT_EQ(stored("declaration"), QJsonValue("诚信为本"));
        } else {
            // Dropped values are absent, not emptied as a logout leaves its keys.
            EXPECT_TRUE(stored("headimg").isUndefined());
            EXPECT_TRUE(stored("declaration").isUndefined());
        }
    }
}

TEST_F(SessionTest, AShopProfileWithoutAValueLeavesItEmpty)
{
    Session::signIn("13800138000", "pass123", profileOf("77"));
    Session::storeShopProfile(QJsonObject{{"headimg", "/img/77.png"}, {"declaration", "诚信为本"}});
    // The second answer has no declaration: the old one must not survive beside the new picture,
    // unlike a missing session value, which keeps what was stored.
    Session::storeShopProfile(QJsonObject{{"headimg", "/img/78.png"}});
    EXPECT_EQ(stored("headimg"), QJsonValue("/img/78.png"));
    EXPECT_EQ(stored("declaration"), QJsonValue(""));
}

}  // namespace
}  // namespace apitest
