// The building detail's cells of their own, filled from whole and sparse records as the screen
// fills them: every line with its fallback ("暂无" for an absent text, "0" for an absent counter).
#include "harness/Json.h"
#include "harness/AppFixture.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "property/detail/AlreadyTableViewCell.h"
#include "property/detail/BuildingDetailRecord.h"
#include "property/detail/InfoTableViewCell.h"
#include "property/detail/NewsTableViewCell.h"
#include "property/detail/TtPicTableViewCell.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace property;
using qorvtest::jsonObject;

namespace {

// Turns JSON records into BuildingDetailRecord values and passes the arrays derived from them to
// the commission, facts, news and carousel cells, then reads back their labels. The same four
// cells are filled again for each record, so text left over from an earlier record would show up
// as a failure. News is the exception: a record without it leaves the earlier title standing,
// which makes the order of the cases matter.
class DetailCellsTest : public qorvtest::AppFixture {};

TEST_F(DetailCellsTest, EachCellShowsItsLinesForWholeAndSparseRecords)
{
    struct Case {
        const char* name;
        const char* data;
        const char* commission;
        const char* coupon;
        const char* facts[4];   // average price, opening, delivery, address
        // The top of the address line depends on the length of the text: the 13 characters of the
        // first address give 88, the 24 of the long one give 95.
        int addressTop;
        const char* newsTitle;  // null: no news, the cell keeps what it showed
        const char* counters[2];  // brokers, intending clients
    } cases[] = {
        {"whole",
         R"({"Activityrule":{"commission":0.015,"guidereward":500,"velmocoupon":"维墨券100元"},
             "averageprice":9731,"openingdate":"2026-05-06","deliverydate":"2028-01-30",
             "address":"成都市高新区天府大道10号","intentioncustomer":12,"brokernum":3,
             "stnew":{"ntitle":"开盘在即","ncontent":"欢迎参观","nimg":"","nid":50}})",
         "推荐成交可得佣金1.50%，带看佣金500元", "维墨券100元",
         {"9731元/平", "2026-05-06", "2028-01-30", "成都市高新区天府大道10号"}, 88, "开盘在即", {"3", "12"}},
        {"nothing at all", "{}", "暂无", "暂无", {"暂无元/平", "暂无", "暂无", "暂无"}, 88, nullptr, {"0", "0"}},
        {"nulls and blanks",
         R"({"Activityrule":{"commission":20000,"guidereward":null,"velmocoupon":null},
             "averageprice":null,"openingdate":" ","deliverydate":null,
             "address":"成都市高新区天府大道北段1700号环球中心E1区","brokernum":"5","intentioncustomer":null,
             "stnew":{"ntitle":"","ncontent":"x","nimg":"","nid":1}})",
         "推荐成交可得佣金20000", "暂无", {"暂无元/平", "暂无", "暂无", "成都市高新区天府大道北段1700号环球中心E1区"}, 95,
         "", {"5", "0"}},
        {"a reward without commission", R"({"Activityrule":{"guidereward":300,"velmocoupon":""}})", "带看佣金300",
         "暂无", {"暂无元/平", "暂无", "暂无", "暂无"}, 88, nullptr, {"0", "0"}},
    };
    // One cell of each kind for every record, as the table hands its cells out again.
    AlreadyTableViewCell commission;
    InfoTableViewCell facts;
    NewsTableViewCell news;
    TtPicTableViewCell carousel;
    // The width matters to the address check below: the line starts at 61 and is 259 wide, which
    // ends exactly at 320.
    for (auto* cell : std::initializer_list<QWidget*>{&commission, &facts, &news}) cell->resize(320, 140);
    // Carries the expected title across records. The second has no news and keeps "开盘在即"; the
    // third has news with an empty title, which clears it; the fourth has none again and keeps the
    // empty one.
    QString shownTitle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BuildingDetailRecord r = BuildingDetailRecord::fromData(jsonObject(c.data));

        commission.initWithInformationArray(r.infoArray());
        EXPECT_EQ(commission.behindLable()->text(), QString::fromUtf8(c.commission));
        EXPECT_EQ(commission.bottmLabl()->text(), QString::fromUtf8(c.coupon));

        facts.initWithInformationArray(r.thArray());
        // The unit is added even when the price is absent, hence "暂无元/平".
        EXPECT_EQ(facts.areaMone()->text(), QString::fromUtf8(c.facts[0]));
        EXPECT_EQ(facts.openTIme()->text(), QString::fromUtf8(c.facts[1]));
        EXPECT_EQ(facts.getBulidingTime()->text(), QString::fromUtf8(c.facts[2]));
        EXPECT_EQ(facts.address()->text(), QString::fromUtf8(c.facts[3]));
        EXPECT_EQ(facts.address()->geometry(), QRect(61, c.addressTop, 259, 36));
        // The four facts are at 0 to 3; asking for one more gives the fallback text.
        EXPECT_EQ(facts.info(4), "暂无");

        news.initWithInformationArray(r.newsArray());
        if (c.newsTitle) shownTitle = QString::fromUtf8(c.newsTitle);
        EXPECT_EQ(news.titleLabel()->text(), shownTitle);
        // None of the records names a news picture, so the default stays, with or without news.
        EXPECT_EQ(news.newsImage()->imageName(), "default_image2");

        carousel.initWithImageArray(r.carouselArray());
        // The array ends with intending clients and then brokers, and the left label takes the
        // last value: 12 and 3 give 3 on the left and 12 on the right.
        EXPECT_EQ(carousel.leftLab()->text(), QString::fromUtf8(c.counters[0]));
        EXPECT_EQ(carousel.rightLab()->text(), QString::fromUtf8(c.counters[1]));
    }
    EXPECT_EQ(news.newsLabel()->numberOfLines(), 0);
}

}  // namespace
