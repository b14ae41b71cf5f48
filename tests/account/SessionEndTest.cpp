// The broker's password changed on another phone while the app is open: the server ended the
// broker's sessions, and every request carrying the old password now counts as a failed login (ten
// lock the number). Wherever the broker stands (each tab, a detail screen, a form), the next act
// there ends the session once: one message, the login screen on top with the number kept, and no
// request after it carries the old password, so the new one signs in.
#include "SessionEndFixture.h"

#include "property/feed/HomeMainVC.h"

#include <functional>

namespace accounttest {
namespace {

struct Place;

class SessionEndTest : public SessionEndFixture {
protected:
    void tryAt(const Place& place);
    long long m_serverNow = 2'000'000'000;
};

// One place the broker may stand as the password changes elsewhere, and what they do there next.
struct Place {
    const char* name;
    // Brings the screen up from the Home tab, as the broker does.
    std::function<bool(SessionEndTest&)> open;
    // The broker's next act there: it asks the server.
    std::function<bool(SessionEndTest&)> act;
    // Whether the act may be tried with the password still holding (the converse): it changes
    // nothing for good.
    bool tryWhileItHolds = true;
};

// Where the broker may stand: each tab, a detail screen each of the Home and Clients tabs lead to,
// a list and a form the Me tab leads to; each act sends a request that needs the broker (a list
// pulled, a screen opened or appearing, a form sent).
std::vector<Place> places()
{
    using T = SessionEndTest;
    return {
        {"the Home tab's feed, pulled", [](T&) { return true; },
         [](T& t) { return T::pull(t.top<property::HomeMainVC>() ? t.top<property::HomeMainVC>()->mainTablew() : nullptr); }},
        {"a building opened from the feed", [](T&) { return true; },
         [](T& t) {
             auto feed = t.top<property::HomeMainVC>();
             return feed && T::tapRow(feed->mainTablew(), {0, 0});
         }},
        {"the Clients tab's book, pulled", [](T& t) { return t.tapTab(1); },
         [](T& t) { return T::pull(t.top<clients::ClientMainVC>() ? t.top<clients::ClientMainVC>()->mainTablew() : nullptr); }},
        {"a client opened from the book", [](T& t) { return t.tapTab(1); },
         [](T& t) {
             auto book = t.top<clients::ClientMainVC>();
             return book && T::tapRow(book->mainTablew(), {0, 0});
         }},
        {"the Me tab, coming to it", [](T&) { return true; }, [](T& t) { return t.tapTab(2); }},
        {"the earnings opened from the Me tab", [](T& t) { return t.tapTab(2); },
         [](T& t) {
             auto me = t.top<account::MyMainViewController>();
             return me && me->profileCell() && tap(me->profileCell()->commissionButton());
         }},
        {"a new client's form, saved",
         [](T& t) {
             static int clients = 0;
             return t.tapTab(1) && t.openClientForm(QStringLiteral("1360000%1").arg(4321 + ++clients));
         },
         [](T&) { return tapButton(QStringLiteral("保存")); }},
        {"the password change, confirmed", [](T& t) { return t.tapTab(2) && t.openPasswordChange(); },
         [](T&) { return tapButton(QStringLiteral("确认修改")); }, false},
    };
}

// Signs in, goes to the place, acts there with the password holding (the converse), then again
// once the password changed on another phone; a failure stops this place only.
void SessionEndTest::tryAt(const Place& place)
{
    // Each place half an hour after the last on the server's clock: the failed logins an end
    // costs stay out of the next place's window.
    m_serverNow += 1800;
    server().setClock([t = m_serverNow] { return t; });
    server().setPassword(kDemoPhone, kDemoPassword);
    ASSERT_TRUE(signedInFresh()) << "could not sign in for " << place.name;
    ASSERT_TRUE(place.open(*this)) << "could not reach " << place.name;
    ASSERT_TRUE(idle());

    if (place.tryWhileItHolds) {
        // The converse: with the password holding, the act leaves the broker where they are.
        const int failures = server().failedLoginCount(kDemoPhone);
        ASSERT_TRUE(place.act(*this)) << "could not act at " << place.name;
        ASSERT_TRUE(idle());
        EXPECT_TRUE(inTabs()) << place.name << ": signed out though the password holds";
        EXPECT_EQ(stored("lpassword"), oldHash()) << place.name;
        EXPECT_FALSE(alertShown()) << place.name << ": " << alertMessage().toStdString();
        EXPECT_EQ(server().failedLoginCount(kDemoPhone), failures) << place.name;
        platform::AlertView::dismissAll();
        // Back where the act began, for the act once more.
        ASSERT_TRUE(signedInFresh());
        ASSERT_TRUE(place.open(*this));
        ASSERT_TRUE(idle());
    }

    // The password changes on another phone: the server ends the broker's sessions.
    server().setPassword(kDemoPhone, kSetElsewhere.toStdString());
    ASSERT_TRUE(place.act(*this)) << "could not act at " << place.name;
    ASSERT_TRUE(idle());
    const int failuresAtTheEnd = server().failedLoginCount(kDemoPhone);
    const size_t requestsAtTheEnd = server().requests().size();

    // One message, the server's, over the login screen.
    EXPECT_FALSE(inTabs()) << place.name << ": still in the tabs after the session ended";
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u) << place.name;
    EXPECT_EQ(alertTitle(), QStringLiteral("提示")) << place.name;
    EXPECT_EQ(alertMessage(), QStringLiteral("登录已失效,请重新登录")) << place.name;
    EXPECT_NE(hudKind(), "error") << place.name << ": a second message, " << hudStatus().toStdString();
    // The refused password is kept nowhere: neither sent again nor shown.
    EXPECT_EQ(stored("lpassword"), QString()) << place.name << ": the refused password is still stored";
    EXPECT_EQ(stored("pa"), QString()) << place.name;
    EXPECT_EQ(stored("usercod"), QString()) << place.name;
    EXPECT_EQ(login->userName()->text(), QString::fromLatin1(kDemoPhone)) << place.name;
    EXPECT_TRUE(login->userPasswrod()->text().isEmpty()) << place.name;
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(pressable(window(), login->loginBtn())) << place.name << ": the login is not on top";

    // The new password signs in; nothing since the end was counted as a failed login.
    typeInto(login->userPasswrod(), kSetElsewhere);
    ASSERT_TRUE(tap(login->loginBtn()));
    EXPECT_TRUE(waitFor([&] { return inTabs() || alertShown(); }));
    EXPECT_TRUE(inTabs()) << place.name << ": the new password did not sign in: " << alertMessage().toStdString();
    ASSERT_TRUE(idle());
    EXPECT_EQ(server().failedLoginCount(kDemoPhone), failuresAtTheEnd)
        << place.name << ": failed logins were counted after the session ended";
    const std::vector<devserver::LoggedRequest> log = server().requests();
    for (size_t i = requestsAtTheEnd; i < log.size(); ++i) {
        const auto sent = log[i].fields.find("password");
        EXPECT_TRUE(sent == log[i].fields.end() || QString::fromStdString(sent->second) != oldHash())
            << place.name << ": " << log[i].path << " carried the refused password after the end";
    }
    platform::AlertView::dismissAll();
}

TEST_F(SessionEndTest, ThePasswordChangedElsewhereEndsTheSessionOnceWhereverTheBrokerActsNext)
{
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        tryAt(place);
    }
}

}  // namespace
}  // namespace accounttest
