// The older building detail screen's record and sections, for a full and an empty record.
#include "harness/Json.h"
#include "property/PropertyServerFixture.h"
#include "platform/core/Config.h"
#include "property/older/OlderDetailRecord.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using property::OlderRow;
using proptest::ImageHostScope;
using qorvtest::jsonObject;

namespace {

// Reads a house record from JSON with readOlderDetail() and lays it out as rows with
// olderDetailSections(), without a screen or a server. The full record mixes good values with
// nulls, empty names and missing fields, so one reading shows both the formatting and the
// fallbacks. The empty records must give the same number of sections, with rows that say there is
// nothing to show.
const char* kFull = R"({
  "hid":"1001","hname":"锦城华府","cid":"","commission":0.02,"guidereward":200,"customernum":3,
  "brokernum":7.0,"intentioncustomer":"23","averageprice":9731,"openingdate":"2026-02-02",
  "deliverydate":"2028-06-30","address":"成都市锦江区","telephone":"028-80011037",
  "activityrule":"1. 报备","housesellingpoint":"地铁口",
  "stnew":{"nid":"10","ntitle":"开盘","ncontent":"近日","nimg":"/upload/news/10.jpg"},
  "housecategory":[{"cname":"住宅","housetypes":[
      {"tid":"100","timg":"/upload/type/100.png","tname":"2室1厅","tarea":89.5},
      {"tid":"101","tname":"","hname":null}]},{"cname":"","housetypes":[]}],
  "coordinate":{"latitude":30.57,"longitude":104.06},
  "pictures":["/upload/house/1.jpg",null,"http://cdn.test/2.jpg"]})";

// Flattens the sections, so the boundaries between them are lost; the tests check the section
// count and single rows by index as well.
std::vector<OlderRow> kinds(const std::vector<std::vector<property::OlderRowSpec>>& sections)
{
    std::vector<OlderRow> out;
    for (const auto& s : sections)
        for (const auto& r : s) out.push_back(r.kind);
    return out;
}

}  // namespace

TEST(OlderDetail, FullRecordShowsSevenSectionsWithItsValues)
{
    // Set before the record is read, since the picture addresses are completed during the reading.
    // Paths get this host in front, while a full address such as the cdn one is kept.
    ImageHostScope host("http://img.test");
    const auto r = property::readOlderDetail(jsonObject(kFull));
    EXPECT_EQ(r.hid, "1001");
    EXPECT_EQ(r.hname, "锦城华府");
    // A rate below 1 is a percentage, never "0.02元"; counts are whole numbers.
    EXPECT_EQ(r.commissionLine, "推荐成交可得佣金2.00%,带看200.00元");
    EXPECT_EQ(r.customerCount, "3人");
    EXPECT_EQ(r.brokernum, "7");
    EXPECT_EQ(r.intentioncustomer, "23");
    EXPECT_EQ(r.averageprice, "9731");
    EXPECT_EQ(r.newsPictureUrl, "http://img.test/upload/news/10.jpg");
    // The null between the two pictures is dropped and leaves no empty entry.
    EXPECT_EQ(r.bannerPictures, (QStringList{"http://img.test/upload/house/1.jpg", "http://cdn.test/2.jpg"}));
    EXPECT_TRUE(r.hasLocation());
    // The unnamed category keeps its place, so a caption's index still fits houseTypes().
    EXPECT_EQ(r.categoryCaptions(), (QStringList{"住宅", ""}));

    const auto types = r.houseTypes(0);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].tname, "2室1厅");
    EXPECT_EQ(types[0].hname, "未知");
    // The area is cut, not rounded: 89.5 becomes 89.
    EXPECT_EQ(types[0].area, "89");
    // The small picture is asked for by putting "_small" before the extension.
    EXPECT_EQ(types[0].pictureUrl, "http://img.test/upload/type/100_small.png");
    EXPECT_EQ(types[0].tid, "100");
    EXPECT_EQ(types[1].tname, "未知");
    EXPECT_EQ(types[1].area, "0");
    // A type without a picture stays empty; it must not turn into the bare host or a "_small"
    // name.
    EXPECT_EQ(types[1].pictureUrl, "");
    // An index outside the categories gives an empty list, on either side of the range.
    EXPECT_TRUE(r.houseTypes(5).empty());
    EXPECT_TRUE(r.houseTypes(-1).empty());

    const auto sections = property::olderDetailSections(r, true);
    ASSERT_EQ(sections.size(), 7u);
    EXPECT_EQ(kinds(sections),
              (std::vector<OlderRow>{OlderRow::Banner, OlderRow::Commission, OlderRow::RecommendedClients,
                                     OlderRow::Facts, OlderRow::Telephone, OlderRow::Rules, OlderRow::NewsHeader,
                                     OlderRow::NewsItem, OlderRow::MoreNews, OlderRow::CategoryButtons,
                                     OlderRow::HouseTypeStrip, OlderRow::Map, OlderRow::Route}));
    // The second section holds commission and clients, the third facts and telephone, the fifth
    // the news; the screen's row taps depend on these positions.
    EXPECT_EQ(sections[1][1].detail, "3人");
    EXPECT_EQ(sections[2][1].detail, "028-80011037");
    EXPECT_EQ(sections[4][1].text, "开盘");
}

TEST(OlderDetail, EmptyRecordShowsEveryRowInItsEmptyForm)
{
    // Three ways to be empty: no fields at all, nulls and values of the wrong type, and objects
    // that are present but hold nothing usable. A list or an object where a count belongs reads as
    // 0, and the text "<null>" as empty.
    for (const char* json : {"{}", R"({"stnew":null,"housecategory":null,"coordinate":null,"commission":null,
                                      "customernum":[1],"brokernum":{"a":1},"hname":null,"telephone":"<null>"})",
                             R"({"coordinate":{"longitude":"12","latitude":"30.1"},"stnew":{}})"}) {
        const auto r = property::readOlderDetail(jsonObject(json));
        EXPECT_EQ(r.commissionLine, "推荐成交可得佣金0元,带看0元") << json;
        EXPECT_EQ(r.customerCount, "0人") << json;
        EXPECT_EQ(r.brokernum, "0") << json;
        EXPECT_EQ(r.hname, "") << json;
        EXPECT_EQ(r.telephone, "") << json;
        EXPECT_FALSE(r.hasLocation()) << json;
        const auto sections = property::olderDetailSections(r, true);
        ASSERT_EQ(sections.size(), 7u);
        // The news section shrinks from three rows to one, yet keeps its index, so the sections
        // after it do not move.
        EXPECT_EQ(sections[4].size(), 1u);
        EXPECT_EQ(sections[4][0].kind, OlderRow::NoNews);
        EXPECT_EQ(sections[4][0].text, "当前暂无楼盘动态！");
        EXPECT_EQ(sections[5][0].kind, OlderRow::NoHouseTypes);
        EXPECT_EQ(sections[6][0].kind, OlderRow::NoLocation);
        EXPECT_EQ(sections[6][0].height, 44);
    }
    // With false as the second argument even a full record gives no sections.
    EXPECT_TRUE(property::olderDetailSections(property::readOlderDetail(jsonObject(kFull)), false).empty());
}

TEST(OlderDetail, ChosenCategoryIsClamped)
{
    // Index 5 of 3 becomes the last one, 2, and −1 becomes 0. With no categories the answer is 0,
    // not −1, so callers still have to check for an empty list.
    struct Case {
        int index, count, clamped;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {5, 3, 2}, {-1, 3, 0}, {4, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(property::clampedCategory(c.index, c.count), c.clamped);
}
