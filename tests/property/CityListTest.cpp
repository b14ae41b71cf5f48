// The city picker's grouping, search and located-city match.
#include "property/city/CityList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using property::CityGroups;

namespace {
QJsonValue data(const char* json) { return QJsonDocument::fromJson(json).array(); }

// C, A, B in answer order; two cities share C; one city without a letter.
const char* kCities = R"([
  {"cityid":"273","cityname":"成都市","LetterOrder":"C"},
  {"cityid":1,"cityname":"安阳市","LetterOrder":"A"},
  {"cityid":"5","cityname":"北京市","LetterOrder":"B"},
  {"cityid":"76","cityname":"重庆市","LetterOrder":"C"},
  {"cityid":"9","cityname":"大成都市区","LetterOrder":"D"},
  {"cityid":"8","cityname":"无名"}
])";
}  // namespace

TEST(CityGroups, LettersSortAndGroupsKeepAnswerOrder)
{
    const auto groups = CityGroups::fromData(data(kCities));
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->letters, (QStringList{"", "A", "B", "C", "D"}));
    ASSERT_EQ(groups->groups.size(), 5u);
    EXPECT_EQ(groups->groups[1][0].cityid, "1");  // a number id reads as text
    ASSERT_EQ(groups->groups[3].size(), 2u);
    EXPECT_EQ(groups->groups[3][0].cityname, "成都市");
    EXPECT_EQ(groups->groups[3][1].cityname, "重庆市");

    for (const char* nothing : {"[]", "null", "{}", "3"}) {
        const QJsonValue v = QJsonDocument::fromJson(QByteArray("[") + nothing + "]").array().at(0);
        EXPECT_FALSE(CityGroups::fromData(v)) << nothing;
    }
}

TEST(CityGroups, SearchAndLocatedMatchNeverMatchTheEmptyText)
{
    const auto groups = *CityGroups::fromData(data(kCities));
    const auto found = groups.search("成都");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].cityid, "273");
    EXPECT_EQ(found[1].cityid, "9");
    EXPECT_TRUE(groups.search("").empty());
    EXPECT_TRUE(groups.search("广州").empty());

    // Two groups hold a city containing 成都: the later group's wins.
    ASSERT_TRUE(groups.matchLocated("成都"));
    EXPECT_EQ(groups.matchLocated("成都")->cityid, "9");
    EXPECT_EQ(groups.matchLocated("重庆市")->cityid, "76");
    EXPECT_FALSE(groups.matchLocated(""));
    EXPECT_FALSE(groups.matchLocated("正在定位..."));
    EXPECT_FALSE(CityGroups{}.matchLocated("成都市"));
}
