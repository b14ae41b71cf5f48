// The home feed told of a recommendation while the broker reads far down it (the demo data: 39
// buildings, so four pages and an empty fifth): the pages loaded come again without an
// indicator, the feed stays as long and where it was, and the building's row counts the client.
#include "ClientScreensFixture.h"
#include "harness/Services.h"
#include "platform/lists/TableView.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "property/feed/HomeMainCell.h"
#include "property/feed/HomeMainVC.h"
#include "ui/BrokerActs.h"

using namespace qorvtest;

namespace {

class FeedAfterActsTest : public clientstest::ClientScreensFixture {
protected:
    QStringList pagesAsked() const
    {
        QStringList out;
        for (const auto& f : sent("home/houselist")) out << QString::fromStdString(f.at("pageindex"));
        return out;
    }
    bool answered(int lists)
    {
        return waitFor([&] {
            return server.requestCount("home/houselist") >= lists && server.activeRequests() == 0 && networkIdle() &&
                   !platform::ProgressHUD::isVisible();
        });
    }
    // A client of the broker not yet recommended to the building, recommended to it on the server.
    QString recommendOnServer(const QString& sid)
    {
        for (int cid = 1; cid <= 60; ++cid) {
            const QJsonObject a = readBack(server, "customer/recommendcustomer",
                                           {{"sid", sid.toStdString()}, {"cid", std::to_string(cid)}});
            if (a.value("result").toInt() == 1) return QString::number(cid);
        }
        return {};
    }
};

TEST_F(FeedAfterActsTest, ARecommendationKeepsTheFeedWhereItWasAndCountsTheClient)
{
    auto feed = std::make_shared<property::HomeMainVC>();
    nav = platform::NavigationController::create(feed);
    app().setRootViewController(nav);
    ASSERT_TRUE(answered(1));
    for (int page = 2; page <= 5 && feed->list()->paging().hasMore(); ++page) {
        feed->getMoreData();
        ASSERT_TRUE(answered(page));
    }
    ASSERT_EQ(feed->list()->paging().page(), 5);
    ASSERT_EQ(feed->list()->list().rowCount(), 39);
    platform::TableView* table = feed->mainTablew();
    const int far = 36;
    table->scrollToRow({0, far}, platform::TableViewScrollPosition::Top, false);
    processEvents();
    const QPointF offset = table->contentOffset();
    ASSERT_GT(offset.y(), 3000);
    ASSERT_TRUE(feed->list()->list().rowAt(far));
    const property::HouseListItem row = *feed->list()->list().rowAt(far);
    const int count = row.recommendnum.toInt();

    const QString cid = recommendOnServer(row.sid);
    ASSERT_FALSE(cid.isEmpty());
    ui::acts::postClientsRecommended(row.sid, row.houseid, {cid});
    EXPECT_FALSE(platform::ProgressHUD::isVisible());
    ASSERT_TRUE(waitFor([&] {
        return !feed->list()->paging().isRefreshing() && server.activeRequests() == 0 && networkIdle();
    }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(pagesAsked().mid(5), (QStringList{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(feed->list()->list().rowCount(), 39) << "the feed came again shorter than it was";
    EXPECT_EQ(feed->list()->paging().page(), 5);
    EXPECT_EQ(table->contentOffset(), offset);
    EXPECT_EQ(feed->list()->list().rowAt(far)->sid, row.sid);
    auto* cell = dynamic_cast<property::HomeMainCell*>(table->cellForRowAtIndexPath({0, far}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->recomAndTimer()->text(), QStringLiteral("已有%1人推荐").arg(count + 1));
    EXPECT_FALSE(alertShown());
}

}  // namespace
