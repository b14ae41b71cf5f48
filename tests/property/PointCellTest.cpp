// The rules row: its lines from a building's rule (commission, reward, coupon, period, protection
// periods, null values) and its two tabs.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"
#include "property/detail/PointCell.h"
#include "property/detail/RuleTexts.h"

#include <QJsonDocument>

using namespace qorvtest;
using property::RuleTexts;

namespace {

// Text that does not parse gives an empty object, not an error, so a slip in one of these JSON
// literals would quietly test the empty rule.
QJsonObject rule(const char* json) { return QJsonDocument::fromJson(json).object(); }

// A commission below 1 is a rate and is shown as a percentage with two decimals; from 1 upwards it
// is an amount and is shown as sent. So 0.015 becomes 1.50%, while 1 stays 1 and does not become
// 100%. The rate may also come as text. 0.00555 is 0.555%, which has to round up to 0.56%. A null
// or absent commission in a rule that has other keys gives the 暂无 text.
TEST(RuleTexts, CommissionLines)
{
    struct Case {
        const char* rule;
        QString expected;
    };
    const Case cases[] = {
        {R"({"commission": 0.015})", "推荐成交可得佣金1.50%"},
        {R"({"commission": "0.0125"})", "推荐成交可得佣金1.25%"},
        {R"({"commission": 0.00555})", "推荐成交可得佣金0.56%"},
        {R"({"commission": 5000})", "推荐成交可得佣金5000"},
        {R"({"commission": 1})", "推荐成交可得佣金1"},
        {R"({"commission": null})", "推荐成交可得佣金暂无"},
        {R"({"isguide": 1})", "推荐成交可得佣金暂无"},
    };
    // The JSON goes out with a failure, since the loop gives every case the same source line.
    for (const Case& c : cases) EXPECT_EQ(RuleTexts::fromRule(rule(c.rule)).commission, c.expected) << c.rule;
}

TEST(RuleTexts, RewardCouponPeriodAndProtectionLines)
{
    // The values come in mixed kinds on purpose: the flag is the text "1", and the two dates use a
    // blank and a T before the time. Both dates must come out as their first ten characters.
    const RuleTexts full = RuleTexts::fromRule(rule(
        R"({"commission": 5000, "isguide": "1", "guidereward": 200, "velmocoupon": "维墨券100元",
            "datestart": "2015-06-01 00:00:00", "dateend": "2015-12-31T23:59:59",
            "dealprotect": 30, "guideprotect": 7})"));
    EXPECT_EQ(full.guider, "是");
    EXPECT_EQ(full.guideWard, "200元");
    EXPECT_EQ(full.velmo, "维墨券100元");
    EXPECT_EQ(full.content, "2015-06-01至2015-12-31");
    EXPECT_EQ(full.last, "2015-12-31");
    // The visit period comes first although the JSON names it last, and the line break stands only
    // between the two lines.
    EXPECT_EQ(full.protect, "带看客户保护有效期为7天；\n客户成交前保护有效期为30天；");

    // Here the flag is the number 0, and null and empty values both give 暂无. A null guideprotect
    // drops its whole line together with the line break.
    const RuleTexts sparse = RuleTexts::fromRule(rule(
        R"({"isguide": 0, "guidereward": null, "velmocoupon": "", "datestart": "2015",
            "dateend": null, "dealprotect": 30, "guideprotect": null})"));
    EXPECT_EQ(sparse.guider, "否");
    EXPECT_EQ(sparse.guideWard, "暂无");
    EXPECT_EQ(sparse.velmo, "暂无");
    EXPECT_EQ(sparse.content, "2015至暂无");  // a short date never crashes
    EXPECT_EQ(sparse.last, "暂无");
    EXPECT_EQ(sparse.protect, "客户成交前保护有效期为30天；");

    EXPECT_EQ(RuleTexts::fromRule(rule(R"({"guideprotect": 7})")).protect, "带看客户保护有效期为7天；");
    // Protection differs from the other lines: with neither period in the rule it stays unset,
    // where a missing commission would give 暂无.
    EXPECT_FALSE(RuleTexts::fromRule(rule(R"({"isguide": 1})")).protect.has_value());
    // An empty rule leaves every label as it was.
    const RuleTexts empty = RuleTexts::fromRule(QJsonObject());
    // Each field is an optional, so this asks whether any of them was set at all, even to an empty
    // text.
    EXPECT_FALSE(empty.commission || empty.guider || empty.guideWard || empty.velmo || empty.content ||
                 empty.last || empty.protect);
}

// Keeps the codes in the order they arrive, so one comparison covers both the values and the
// number of calls.
struct TabRecorder : property::pointDelegate {
    std::vector<int> results;
    void pointDelegateWithResult(int r) override { results.push_back(r); }
};

class PointCellTest : public AppFixture {};

TEST_F(PointCellTest, TabsSwapThePanelsAccessoryAndTellTheOwner)
{
    auto* cell = new property::PointCell(QStringLiteral("PointCell"), app().window());
    cell->show();
    // The test holds the recorder in a shared pointer so that it can let go of it before the last
    // tap.
    auto owner = std::make_shared<TabRecorder>();
    cell->setDelegate(owner);
    cell->initViewDct(rule(R"({"commission": 0.015, "isguide": 1, "dealprotect": 30, "guideprotect": 7})"));
    cell->initViewWithSellPoint(QStringLiteral("地铁口；低密度"));
    EXPECT_EQ(cell->commissionLab()->text(), "推荐成交可得佣金1.50%");
    // With both periods given the protection text has two lines, so the label must not be held to
    // one.
    EXPECT_EQ(cell->prtectLab()->numberOfLines(), 0);
    EXPECT_TRUE(cell->view1()->isVisible());
    EXPECT_FALSE(cell->sellPointLab()->isVisible());

    ASSERT_TRUE(tap(cell->rightBtn()));
    EXPECT_FALSE(cell->view1()->isVisible());
    EXPECT_TRUE(cell->sellPointLab()->isVisible());
    EXPECT_EQ(cell->sellPointLab()->text(), "地铁口；低密度");
    EXPECT_EQ(cell->accessoryType(), platform::TableViewCellAccessory::None);

    ASSERT_TRUE(tap(cell->leftBtn()));
    EXPECT_TRUE(cell->view1()->isVisible());
    EXPECT_EQ(cell->accessoryType(), platform::TableViewCellAccessory::DisclosureIndicator);
    // The right tab reports 1 and the left one 0, in the order tapped; showing and filling the
    // cell reported nothing.
    EXPECT_EQ(owner->results, (std::vector<int>{1, 0}));

    // An empty rule changes nothing; a gone owner is not told.
    cell->initViewDct(QJsonObject());
    EXPECT_EQ(cell->commissionLab()->text(), "推荐成交可得佣金1.50%");
    owner.reset();
    // The recorder can no longer be asked here, so the check is that the tap still lands and the
    // cell survives it.
    ASSERT_TRUE(tap(cell->rightBtn()));
}

}  // namespace
