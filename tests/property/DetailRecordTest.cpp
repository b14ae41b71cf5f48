// The building detail record, its sections, cell texts and links, without a window.
#include "harness/Json.h"
#include "platform/core/Config.h"
#include "property/detail/BuildingDetailRecord.h"
#include "property/detail/DetailLayout.h"
#include "property/detail/DetailLinks.h"
#include "property/detail/DetailTexts.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace property;
using qorvtest::jsonObject;

namespace {

// Reads building answers into a record and checks what is computed from it: line texts, the rows
// of each section, and the links and share texts. fromAnswer() first judges the envelope around
// the data, while fromData() takes the data object directly and fills gaps with fallbacks. This
// full sample serves the record, layout and link tests, so changing a value here changes what they
// expect. Links also depend on the current configuration, which a scope object replaces for the
// length of a test.
const char* kFull = R"({"result":1,"errcode":0,"data":{
  "hid":1005,"hname":"云庭","cid":"",
  "Activityrule":{"commission":0.0125,"guidereward":500,"velmocoupon":"维墨券100元","isguide":1},
  "housecategory":[{"cname":"住宅","housetypes":[{"tid":"501","timg":"/upload/type/501.png","typecode":"A户型",
                     "tname":"2室1厅1卫","tarea":89}]},
                   {"cname":"","housetypes":[]},{"cname":"商铺","housetypes":[]}],
  "coordinate":{"latitude":30.57,"longitude":104.06},
  "pictures":["/upload/house/5.jpg","http://cdn.test/5-1.jpg"],
  "intentioncustomer":12,"brokernum":3,"customernum":5,
  "stnew":{"ntitle":"开盘在即","ncontent":"欢迎参观","nimg":"/upload/news/50.jpg","nid":50},
  "averageprice":9731,"openingdate":"2026-05-06","deliverydate":"2028-01-30","address":"成都市高新区天府大道10号",
  "telephone":"028-88881234","housesellingpoint":"地铁口"}})";

// Sets known hosts for as long as it lives. The configuration is shared by the whole process, so
// without the restore in the destructor later tests would build their links on these hosts; the
// destructor also runs when a failed ASSERT leaves the test early.
class ApiHostScope {
public:
    ApiHostScope() : m_saved(platform::Config::current())
    {
        // Edits a copy, so m_saved keeps the values to put back.
        platform::Config c = m_saved;
        // One host ends in "/" and the other does not, yet the links expected below have a single
        // slash after the host in both cases.
        c.set("apiHost", "http://api.test/");
        c.set("imageHost", "http://img.test");
        platform::Config::setCurrent(c);
    }
    ~ApiHostScope() { platform::Config::setCurrent(m_saved); }

private:
    platform::Config m_saved;
};

}  // namespace

TEST(BuildingDetailRecord, GoodAnswerReadsEveryValueAndBadAnswersGiveNothing)
{
    const auto r = BuildingDetailRecord::fromAnswer(jsonObject(kFull));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->hid, "1005");
    // The id is kept twice: as text for use in strings, and as the JSON value with its original
    // type, here a number.
    EXPECT_EQ(r->hidRaw, QJsonValue(1005));
    EXPECT_EQ(r->hname, "云庭");
    EXPECT_EQ(r->velmocoupon, "维墨券100元");
    ASSERT_EQ(r->housecategory.size(), 3u);
    // Code and name are joined by a space, then comes a comma and the area with its unit.
    EXPECT_EQ(r->housecategory[0].housetypes[0].caption(), "A户型 2室1厅1卫,89平米");
    EXPECT_EQ(r->latitude, "30.57");
    EXPECT_TRUE(r->hasLocation());
    // Pictures come first, then intending clients, then brokers, both as text. The carousel cell
    // takes its counters off the end, so this order must hold.
    EXPECT_EQ(r->carouselArray(), (QJsonArray{"/upload/house/5.jpg", "http://cdn.test/5-1.jpg", "12", "3"}));
    EXPECT_EQ(r->customNumText(), "5人");
    ASSERT_TRUE(r->stnew);
    EXPECT_EQ(r->stnew->nid, "50");
    EXPECT_EQ(r->averageprice, "9731");
    EXPECT_EQ(r->telephone, "028-88881234");

    // In turn: null data, no data, a result other than 1, a list where an object is needed, and no
    // result at all.
    for (const char* bad : {R"({"result":1,"data":null})", R"({"result":1})", R"({"result":0,"data":{}})",
                            R"({"result":"1","data":[1]})", R"({"data":{"hid":1}})"})
        EXPECT_FALSE(BuildingDetailRecord::fromAnswer(jsonObject(bad))) << bad;
    EXPECT_FALSE(BuildingDetailRecord::fromAnswer(std::nullopt));
    // The result may be the text "1" as well as the number, and an empty data object still makes a
    // record: missing values are left to the fallbacks.
    EXPECT_TRUE(BuildingDetailRecord::fromAnswer(jsonObject(R"({"result":"1","data":{}})")));
}

TEST(BuildingDetailRecord, EachMissingValueFallsBackOnItsOwn)
{
    // No rule, no news, no categories, no coordinate, no pictures, no counters, no price.
    const auto r = BuildingDetailRecord::fromData(jsonObject(R"({"hname":"空盘","housecategory":null,"coordinate":null,
        "pictures":null,"stnew":null,"openingdate":"2026-01-01","address":"某路1号","telephone":null})"));
    EXPECT_EQ(r.hname, "空盘");
    EXPECT_TRUE(r.activityRule.isEmpty());
    EXPECT_FALSE(r.hasNews());
    EXPECT_FALSE(r.hasHouseTypes());
    EXPECT_FALSE(r.hasLocation());
    // The two counters are present even without pictures. The cell reads them from the end of the
    // array, so leaving them out would shift its contents.
    EXPECT_EQ(r.carouselArray(), (QJsonArray{"0", "0"}));
    EXPECT_EQ(r.customNumText(), "0人");
    // The facts after a missing one are still read.
    EXPECT_EQ(DetailTexts::averagePriceLine(r.averageprice), "暂无元/平");
    EXPECT_EQ(DetailTexts::fact(r.openingdate), "2026-01-01");
    EXPECT_EQ(DetailTexts::fact(r.deliverydate), "暂无");
    EXPECT_EQ(DetailTexts::fact(r.address), "某路1号");
    EXPECT_EQ(r.telephone, "");
    EXPECT_EQ(DetailTexts::commissionLine(r.commission, r.guidereward), "暂无");

    // Coordinates that cannot be a place: none, too short, not numbers, 0,0.
    for (const char* coordinate : {R"({})", R"({"latitude":30.5,"longitude":"10"})",
                                   R"({"latitude":"abc","longitude":"104.06"})", R"({"latitude":0,"longitude":"0.0"})",
                                   R"({"latitude":null,"longitude":104.06})"}) {
        // Builds a record from nothing but the coordinate. The pairs mix numbers and text on
        // purpose: 0 and "0.0" must both count as zero, and one unusable half is enough to reject
        // the place.
        QJsonObject d;
        d["coordinate"] = jsonObject(coordinate);
        EXPECT_FALSE(BuildingDetailRecord::fromData(d).hasLocation()) << coordinate;
    }
    // An empty news object is no news.
    EXPECT_FALSE(BuildingDetailRecord::fromData(jsonObject(R"({"stnew":{}})")).hasNews());
}

// A commission below 1 is a rate and becomes a percentage with two decimals, 0.0125 giving 1.25%;
// from 1 up it is an amount. The unit "元" is added to amounts only when both values are present:
// 20000 with 500 has it twice, while "5000" or 300 alone goes without. Null, undefined and empty
// text all count as absent.
TEST(DetailTexts, CommissionLineForEachPairOfValues)
{
    struct Case {
        QJsonValue commission;
        QJsonValue reward;
        const char* line;
    } cases[] = {
        {0.015, 500, "推荐成交可得佣金1.50%，带看佣金500元"},
        {0.0125, 500, "推荐成交可得佣金1.25%，带看佣金500元"},
        {20000, 500, "推荐成交可得佣金20000元，带看佣金500元"},
        {1, 500, "推荐成交可得佣金1元，带看佣金500元"},
        {0.02, QJsonValue(QJsonValue::Null), "推荐成交可得佣金2.00%"},
        {QJsonValue("5000"), QJsonValue(QJsonValue::Undefined), "推荐成交可得佣金5000"},
        {QJsonValue(QJsonValue::Null), 300, "带看佣金300"},
        {QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Null), "暂无"},
        {QJsonValue(""), QJsonValue(""), "暂无"},
    };
    for (const Case& c : cases) EXPECT_EQ(DetailTexts::commissionLine(c.commission, c.reward), c.line) << c.line;
    EXPECT_EQ(DetailTexts::couponLine(""), "暂无");
    // The step lies between 18 and 19 characters: up to 18 the line stays at 88, one more moves it
    // to 95.
    EXPECT_EQ(DetailTexts::addressTop(QString(18, u'路')), 88);
    EXPECT_EQ(DetailTexts::addressTop(QString(19, u'路')), 95);
}

TEST(DetailLayout, SectionsFollowWhatTheRecordHas)
{
    const auto full = DetailLayout::forRecord(*BuildingDetailRecord::fromAnswer(jsonObject(kFull)));
    const auto sparse = DetailLayout::forRecord(BuildingDetailRecord::fromData({}));
    ASSERT_EQ(full.sections.size(), 7u);
    // The counts differ only in the last three sections, news, house types and location, where a
    // sparse record gets a single row saying there is nothing.
    const std::vector<int> fullCounts{1, 2, 2, 1, 3, 2, 2}, sparseCounts{1, 2, 2, 1, 1, 1, 1};
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(full.rowCount(s), fullCounts[size_t(s)]) << s;
        EXPECT_EQ(sparse.rowCount(s), sparseCounts[size_t(s)]) << s;
    }
    EXPECT_EQ(full.row(6, 0)->kind, DetailRow::Map);
    EXPECT_EQ(full.row(6, 0)->height, 170);
    EXPECT_EQ(sparse.row(4, 0)->kind, DetailRow::NoNews);
    EXPECT_EQ(sparse.row(5, 0)->kind, DetailRow::NoHouseTypes);
    EXPECT_EQ(sparse.row(6, 0)->kind, DetailRow::NoLocation);
    // A row or section past the end gives a null pointer, so callers must check before reading the
    // row.
    EXPECT_EQ(sparse.row(6, 1), nullptr);
    EXPECT_EQ(sparse.row(9, 0), nullptr);

    // A category without a caption leaves its quarter empty; a fifth lies past the edge.
    std::vector<HouseCategory> categories{{"住宅", {}}, {"", {}}, {"商铺", {}}, {"公寓", {}}, {"车位", {}}};
    // Each place is a quarter of the width, 320 / 4 = 80, and goes by the position in the list.
    // The blank second entry gets no button but keeps its place, so the third sits at 2 * 80 = 160
    // with index 2, and the fifth at 320.
    const auto buttons = DetailLayout::categoryButtons(categories, 320);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].x, 0);
    EXPECT_EQ(buttons[1].x, 160);
    EXPECT_EQ(buttons[1].index, 2);
    EXPECT_EQ(buttons[3].x, 320);
    EXPECT_EQ(buttons[0].width, 80);
    // An index past the end falls back to the last category, 4 of two becoming 1; with no
    // categories it is 0, not -1, so callers must still check for an empty list.
    EXPECT_EQ(DetailLayout::clampCategory(4, {{"a", {}}, {"b", {}}}), 1);
    EXPECT_EQ(DetailLayout::clampCategory(3, {}), 0);
}

TEST(DetailLinks, ValuesGoInAsEncodedQueryValuesAndTheShareCarriesItsTexts)
{
    // Must exist before the first link is built, since the hosts are read from the current
    // configuration.
    ApiHostScope scope;
    EXPECT_EQ(DetailLinks::shareLink("88", "A1"), "http://api.test/qorvagent/html/HouseDetail.html?sid=88&userID=A1");
    EXPECT_EQ(DetailLinks::shareLink("88", ""), "http://api.test/qorvagent/html/HouseDetail.html?sid=88&userID=");
    // Unencoded, the "&" would end sid and start a parameter of its own.
    EXPECT_EQ(DetailLinks::shareLink("8&x=1", "a b"),
              "http://api.test/qorvagent/html/HouseDetail.html?sid=8%26x%3D1&userID=a%20b");
    EXPECT_EQ(DetailLinks::houseTypePage("501"),
              "http://api.test/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=501&style=1");
    // News pages are on the image host, unlike the two pages above. A bare "#" would cut off the
    // rest of the address as a fragment.
    EXPECT_EQ(DetailLinks::newsPage("5#0"), "http://img.test/app/html/news.html?id=5%230&style=1");

    const auto record = *BuildingDetailRecord::fromAnswer(jsonObject(kFull));
    // The building id is passed in separately: the record's own hid is 1005, but the link carries
    // 88.
    const auto c = DetailLinks::shareContent(record, "88", "A1", "");
    const QString link = "http://api.test/qorvagent/html/HouseDetail.html?sid=88&userID=A1";
    EXPECT_EQ(c.title, "维墨网--云庭");
    EXPECT_EQ(c.text, "成都市高新区天府大道10号");
    EXPECT_EQ(c.description, "成都市高新区天府大道10号");
    EXPECT_EQ(c.url.toString(), link);
    EXPECT_FALSE(c.image);  // opened without a picture: the share carries none
    // The text depends on the target: SMS gets title and link, Weibo the address between them as
    // well.
    EXPECT_EQ(c.forTarget(platform::ShareTarget::SMS).text, "维墨网--云庭 " + link);
    EXPECT_EQ(c.forTarget(platform::ShareTarget::SinaWeibo).text, "维墨网--云庭 成都市高新区天府大道10号 " + link);
    EXPECT_FALSE(c.forTarget(platform::ShareTarget::SinaWeibo).image);
    const auto withPicture = DetailLinks::shareContent(record, "88", "A1", "http://img.test/a_small.jpg");
    EXPECT_EQ(withPicture.forTarget(platform::ShareTarget::SinaWeibo).image->toString(), "http://img.test/a_small.jpg");
    EXPECT_EQ(DetailLinks::shareTargets().size(), 6);
}
