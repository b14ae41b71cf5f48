// What the shares of activities, the shop and its preview carry to each target, the report
// numbers, the activity addresses and the shop's profile lines: decided without widgets.
#include "harness/AppFixture.h"

#include "earnings/ShareRecords.h"
#include "platform/core/Config.h"
#include "support/ValidateHelper.h"

#include <QJsonDocument>

namespace {

using namespace earnings;
using platform::ShareTarget;

// Works on plain records and the configured hosts, with no screen and no server, so each expected
// address can be written out in full.
class ShareRecordsTest : public qorvtest::AppFixture {
protected:
    // Three different hosts, so that an address shows which setting it was built from. One of them
    // ends in a slash and the others do not; the expected addresses have a single slash after the
    // host either way.
    void adjustOptions(platform::Application::Options& options) override
    {
        options.config.set("apiHost", "http://api.test/");
        options.config.set("webHost", "http://web.test");
        options.config.set("imageHost", "http://img.test");
    }
    // The last value has a space and an ampersand in it, which must come out as QV%201%26x in a
    // link.
    static Sharer sharer() { return {"晓明看房", "真诚服务", "http://img.test/a.jpg", "QV 1&x"}; }
    // Built from JSON as the server would send it, with the id as a number and not as text.
    static ActivityRecord activity()
    {
        return ActivityRecord::from(QJsonDocument::fromJson(R"({"aid": 12, "hid": "1003", "hname": "锦城府",
            "reward": "20元", "img": "/upload/activity/1.jpg",
            "sharingurl": "http://web.test/qorv/html/share-detail.html?id=12&style=1", "pageviews": 56})")
                                        .object());
    }
};

// The order on the sheet and the report numbers are independent: SinaWeibo is offered first but
// reported as "2", and QQ is offered last but reported as "1". Any is not a real target and gives
// an empty number.
TEST_F(ShareRecordsTest, EveryShareOffersTheSixTargetsAndReportsEachWithItsOwnNumber)
{
    EXPECT_EQ(shareTargets(), (QList<ShareTarget>{ShareTarget::SinaWeibo, ShareTarget::QZone, ShareTarget::SMS,
                                                  ShareTarget::WeChatSession, ShareTarget::WeChatTimeline,
                                                  ShareTarget::QQ}));
    const std::pair<ShareTarget, const char*> numbers[] = {
        {ShareTarget::QQ, "1"},    {ShareTarget::SinaWeibo, "2"}, {ShareTarget::WeChatTimeline, "3"},
        {ShareTarget::WeChatSession, "4"}, {ShareTarget::QZone, "5"}, {ShareTarget::SMS, "6"},
        {ShareTarget::Any, ""}};
    for (auto [target, number] : numbers) EXPECT_EQ(sharingType(target), number) << int(target);
}

TEST_F(ShareRecordsTest, WhatEachTargetReceivesFromEveryShareSite)
{
    const QString link = activity().sharingurl;
    // Written in its encoded form, since the comparison below is made on encoded addresses.
    const QString shop = "http://api.test/qorvagent/html/SharingShop.html?markcode=QV%201%26x&style=1";
    const auto row = activityRowShare(activity(), sharer(), "http://www.example.test/");
    const auto detail = activityDetailShare("锦城府", link, "/upload/activity/1.jpg", sharer());
    const auto shopContent = shopShare(sharer());
    const auto preview = shopPreviewShare(shop, sharer());

    struct Case {
        const char* site;
        // Points at one of the four contents above, which stay alive for the whole loop.
        const platform::ShareContent* content;
        ShareTarget target;
        QString text, title, url;
    };
    const Case cases[] = {
        // The activity row: the reward as text, QQ Zone with its own unit.
        {"row weibo", &row, ShareTarget::SinaWeibo, "晓明看房" + link, "锦城府--维墨网", link},
        {"row sms", &row, ShareTarget::SMS, "晓明看房" + link, "锦城府--维墨网", link},
        {"row qzone", &row, ShareTarget::QZone, "20元", "锦城府--维墨网", link},
        {"row wechat", &row, ShareTarget::WeChatSession, "20元", "锦城府--维墨网", link},
        {"row moments", &row, ShareTarget::WeChatTimeline, "20元", "锦城府--维墨网", link},
        {"row qq", &row, ShareTarget::QQ, "20元", "锦城府--维墨网", link},
        // The activity detail: the declaration as text, QQ Zone gets the plain content.
        {"detail qzone", &detail, ShareTarget::QZone, "真诚服务", "锦城府--维墨网", link},
        {"detail sms", &detail, ShareTarget::SMS, "晓明看房" + link, "锦城府--维墨网", link},
        {"detail moments", &detail, ShareTarget::WeChatTimeline, "真诚服务", "锦城府--维墨网", link},
        // The shop: WeChat moments with a title of its own.
        {"shop moments", &shopContent, ShareTarget::WeChatTimeline, "真诚服务", "晓明看房-真诚服务", shop},
        {"shop sms", &shopContent, ShareTarget::SMS, "晓明看房" + shop, "晓明看房", shop},
        {"shop qq", &shopContent, ShareTarget::QQ, "真诚服务", "晓明看房", shop},
        // The preview: moments get the plain content.
        {"preview moments", &preview, ShareTarget::WeChatTimeline, "真诚服务", "晓明看房", shop},
        {"preview weibo", &preview, ShareTarget::SinaWeibo, "晓明看房" + shop, "晓明看房", shop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        // Gives the content as one target sees it: a unit of its own replaces the common values.
        // In the activity row, SMS gets the nickname and link as text, while QQ has no such text
        // and gets the reward.
        const platform::ShareContent got = c.content->forTarget(c.target);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.title, c.title);
        // Fully encoded on purpose: Qt's default form could show %20 as a space, and the
        // comparison would not match.
        EXPECT_EQ(got.url.toString(QUrl::FullyEncoded), c.url);
        EXPECT_EQ(got.mediaType, platform::ShareMediaType::News);
    }

    // The row's QQ Zone extras, and its picture with the image host in front.
    const platform::ShareUnit& qzone = row.units.at(ShareTarget::QZone);
    EXPECT_EQ(qzone.siteName, "汀岚");
    EXPECT_EQ(qzone.comment, "20元");
    EXPECT_EQ(qzone.summary, "20元");
    EXPECT_EQ(qzone.type, 4);
    EXPECT_EQ(qzone.nswb, 0);
    EXPECT_EQ(qzone.sourceUrl, QUrl("http://www.example.test/"));
    EXPECT_EQ(row.image, QUrl("http://img.test/upload/activity/1.jpg"));
    EXPECT_EQ(detail.image, QUrl("http://img.test/upload/activity/1.jpg"));
    EXPECT_EQ(row.description, "真诚服务");
    // Default texts: empty for the row, the declaration for the shop, none elsewhere.
    EXPECT_EQ(row.defaultText, QString(""));
    // Not set is different from set but empty: the row has an empty default text, while the
    // activity page and the preview have none.
    EXPECT_FALSE(detail.defaultText);
    EXPECT_EQ(shopContent.defaultText, QString("真诚服务"));
    EXPECT_FALSE(preview.defaultText);
    EXPECT_FALSE(preview.units.count(ShareTarget::WeChatTimeline));
    EXPECT_FALSE(detail.units.count(ShareTarget::QZone));
}

TEST_F(ShareRecordsTest, NullsAndMissingValuesNeverReachATitleOrLink)
{
    // Nulls in the text fields, and an array where the reward's text belongs. Each has to come out
    // as an empty value and not as the word null.
    const ActivityRecord a = ActivityRecord::from(
        QJsonDocument::fromJson(R"({"aid": null, "hname": null, "reward": [1], "img": null, "sharingurl": null})").object());
    const auto share = activityRowShare(a, Sharer{}, QString());
    // The title is the name followed by a fixed ending, so with no name just the ending is left.
    EXPECT_EQ(share.title, "--维墨网");
    EXPECT_TRUE(share.url.isEmpty());
    EXPECT_EQ(share.text, "");
    // The picture is left out altogether, because a host with no path behind it would still look
    // like an address.
    EXPECT_FALSE(share.image);
    EXPECT_EQ(activityRowPicture(a.img), "");
    // Nothing stored yet: the detail's text and description are empty.
    const auto detail = activityDetailShare("锦城府", "http://web.test/x", "", Sharer::stored());
    EXPECT_EQ(detail.text, "");
    EXPECT_EQ(detail.description, "");
}

TEST_F(ShareRecordsTest, AddressesCarryServerValuesAsQueryValuesOnly)
{
    EXPECT_EQ(activityDetailPage("12"), "http://web.test/qorv/html/share-detail.html?id=12&style=1");
    EXPECT_EQ(activityRulePage("12"), "http://web.test/qorv/html/share-rule.html?id=12");
    // The ampersand and the equals sign are encoded, so the whole text stays the value of id and
    // cannot add a parameter of its own.
    EXPECT_EQ(activityRulePage("1&style=2"), "http://web.test/qorv/html/share-rule.html?id=1%26style%3D2");
    // The flag decides whether style=1 is added. The parameter for the code stays even when the
    // code is empty, as the next line shows.
    EXPECT_EQ(shopLink("QV 1&x", false), "http://api.test/qorvagent/html/SharingShop.html?markcode=QV%201%26x");
    EXPECT_EQ(shopLink("", true), "http://api.test/qorvagent/html/SharingShop.html?markcode=&style=1");
    // A full address keeps its own host; the configured image host goes in front of bare paths
    // only.
    EXPECT_EQ(activityRowPicture("http://cdn.test/p/a.jpg"), "http://cdn.test/p/a_small.jpg");
}

TEST_F(ShareRecordsTest, TheShopProfileLines)
{
    struct Case {
        const char* json;
        QString name, tel, card;
    };
    // The city goes in brackets, and the brackets vanish with it. An empty or missing nickname is
    // replaced by the stored one in the profile's name but not in the card line, which stays
    // empty. The last phone is a JSON number too large for 32 bits and must keep its digits, with
    // no exponent.
    const Case cases[] = {
        {R"({"nickname": "晓明看房", "city": "成都市", "phone": "13800138000"})", "晓明看房", "[成都市]13800138000",
         "晓明看房[成都市]"},
        {R"({"nickname": "晓明看房", "city": "", "phone": "13800138000"})", "晓明看房", "13800138000", "晓明看房"},
        {R"({"nickname": "", "city": null, "phone": null})", "存的昵称", "", ""},
        {R"({"phone": 13800138000})", "存的昵称", "13800138000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonObject o = QJsonDocument::fromJson(c.json).object();
        const ShopProfile p = shopProfile(o, "存的昵称");
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.telLine, c.tel);
        EXPECT_EQ(cardNameLine(o), c.card);
    }
    // Counters may arrive as whole numbers, decimals or text and are shown as text: 6 becomes "6"
    // and 1234.5 keeps its fraction. A null becomes empty, not zero.
    const ShopProfile counters = shopProfile(
        QJsonDocument::fromJson(R"({"collectednum": 6, "gross": 1234.5, "customernum": "7", "guidenum": null})").object(),
        QString());
    EXPECT_EQ(counters.collected, "6");
    EXPECT_EQ(counters.gross, "1234.5");
    EXPECT_EQ(counters.customers, "7");
    EXPECT_EQ(counters.guides, "");
}

}  // namespace
