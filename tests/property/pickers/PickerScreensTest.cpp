// Both property pickers against the devserver: districts and filters, paging, faults, the
// recommendation and the shop star.
#include "property/PropertyServerFixture.h"
#include "harness/Services.h"
#include "harness/ListInput.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "property/pickers/NowPropertyViewController.h"
#include "property/pickers/SalesEstateViewController.h"
#include "ui/DropDownListView.h"

#include <gtest/gtest.h>

#include <algorithm>

using devserver::Fault;
using qorvtest::fault;
using property::HouseListItem;
using property::NowPropertyViewController;
using property::SalesEstateCell;
using property::SalesEstateViewController;

namespace {

class PickerScreens : public proptest::DemoStackFixture {
protected:
    template <class Screen>
    bool idle(Screen& vc)
    {
        return qorvtest::waitFor([&] {
            auto l = vc.list();
            return l && !l->paging().isRefreshing() && !l->paging().isLoadingMore()
                   && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
        });
    }

    // Opens a picker and waits until its districts and first page are in, or have failed; with
    // `districtsTooLate` (the server holds their answer back), the app first gives up on them.
    std::shared_ptr<NowPropertyViewController> openRecommend(const QString& cid, const QString& name = {},
                                                             bool districtsTooLate = false)
    {
        auto vc = NowPropertyViewController::create();
        vc->setLcid(cid);
        vc->setLcname(name);
        nav->pushViewController(vc, false);
        settleOpened(*vc, districtsTooLate);
        return vc;
    }

    std::shared_ptr<SalesEstateViewController> openShop(bool districtsTooLate = false)
    {
        auto vc = SalesEstateViewController::create();
        nav->pushViewController(vc, false);
        settleOpened(*vc, districtsTooLate);
        return vc;
    }

    template <class Screen>
    void settleOpened(Screen& vc, bool districtsTooLate)
    {
        if (districtsTooLate) {
            EXPECT_TRUE(qorvtest::giveUpOnHeld(server, "home/arealist"));
        }
        EXPECT_TRUE(qorvtest::waitUntilIdle());
        EXPECT_TRUE(idle(vc));
    }

    template <class Screen>
    void choose(Screen& vc, const QString& text)
    {
        for (int section = 0; section < 2; ++section) {
            const QStringList rows = vc.filter().column(section);
            if (rows.contains(text)) {
                vc.chooseAtSection(section, int(rows.indexOf(text)));
                EXPECT_TRUE(idle(vc));
                return;
            }
        }
        ADD_FAILURE() << "no filter row " << text.toStdString();
    }

    // The wheel turned on to the end of the list.
    template <class Screen>
    void loadMore(Screen& vc)
    {
        EXPECT_TRUE(qorvtest::wheel(vc.mainTable(), 100));
        EXPECT_TRUE(idle(vc));
    }
    // Turned back to the top, then a wheel pull there: page 1 again.
    template <class Screen>
    void pull(Screen& vc)
    {
        EXPECT_TRUE(qorvtest::wheel(vc.mainTable(), -(int(vc.mainTable()->contentOffset().y() / 60) + 1)));
        EXPECT_TRUE(qorvtest::wheel(vc.mainTable(), -6));
        EXPECT_TRUE(idle(vc));
    }

    // Loads every further page: each full one grows the list by ten, the short last one ends
    // the paging, and a load-more after it asks for nothing. Returns the number of rows.
    template <class Screen>
    size_t loadAll(Screen& vc)
    {
        size_t before = vc.rows().size();
        EXPECT_EQ(before, 10u);
        for (int guard = 0; guard < 20; ++guard) {
            loadMore(vc);
            const size_t now = vc.rows().size();
            EXPECT_LE(now - before, 10u);
            if (now - before < 10) break;
            before = now;
        }
        const int pages = server.requestCount("home/houselist");
        loadMore(vc);
        EXPECT_TRUE(qorvtest::waitUntilIdle());
        EXPECT_EQ(server.requestCount("home/houselist"), pages);
        return vc.rows().size();
    }

    // A choice made on the filter bar with a finger: its column's title, then the option.
    template <class Screen>
    bool chooseByFinger(Screen& vc, int section, const QString& text)
    {
        ui::DropDownListView* bar = vc.filterBar();
        if (!bar || !qorvtest::tap(bar->titleButton(section))) return false;
        qorvtest::processEvents();
        const int row = int(vc.filter().column(section).indexOf(text));
        if (row < 0 || !bar->mTableView()) return false;
        bar->mTableView()->scrollToRow(platform::IndexPath{0, row}, platform::TableViewScrollPosition::None, false);
        qorvtest::processEvents();
        platform::TableViewCell* cell = bar->mTableView()->cellForRowAtIndexPath(platform::IndexPath{0, row});
        return cell && qorvtest::tap(cell);
    }

    // Whether the broker's client 7 is still offered the building, as the server has it.
    bool offeredToClient7(const QString& sid) const
    {
        const QJsonObject list = qorvtest::readBack(server, "home/houselist",
                                                    {{"listtype", "2"}, {"cid", "7"}, {"areaid", ""}, {"housetype", "0"},
                                                     {"iscollected", "0"}, {"pageindex", "1"}, {"pagesize", "1000"}});
        for (const auto& v : list["data"].toObject()["item"].toArray())
            if (v.toObject()["sid"].toVariant().toString() == sid) return true;
        return false;
    }

    // Whether the picker lists the building.
    static bool listed(const NowPropertyViewController& vc, const QString& sid)
    {
        const auto& rows = vc.rows();
        return std::any_of(rows.begin(), rows.end(), [&](const HouseListItem& r) { return r.sid == sid; });
    }

    static QStringList areas(const std::vector<HouseListItem>& rows)
    {
        QStringList out;
        for (const auto& r : rows) out.append(r.area);
        out.removeDuplicates();
        return out;
    }

};

}  // namespace

TEST_F(PickerScreens, RecommendPickerFiltersAndPagesTheClientsProperties)
{
    // Client 7 has no recommendation yet: every building, ten a page.
    auto vc = openRecommend("7");
    EXPECT_EQ(vc->title(), "未推荐楼盘");
    EXPECT_EQ(vc->filter().column(0).value(0), "全部区域");
    EXPECT_FALSE(vc->filter().column(0).contains("全部"));
    EXPECT_EQ(vc->filter().column(1), (QStringList{"所有", "住宅", "商铺", "写字楼"}));
    const size_t all = loadAll(*vc);
    EXPECT_GT(all, 20u);

    // A district, then a type: page 1 of the narrowed list, and its next page keeps both filters.
    choose(*vc, "锦江区");
    EXPECT_EQ(areas(vc->rows()), QStringList{"锦江区"});
    const size_t district = vc->rows().size();
    EXPECT_LT(district, all);
    choose(*vc, "商铺");
    EXPECT_EQ(vc->filter().areaId(), "2731");
    EXPECT_EQ(vc->filter().houseType(), "2");
    for (const auto& r : vc->rows()) EXPECT_EQ(r.area, "锦江区");
    EXPECT_LT(vc->rows().size(), district);
    choose(*vc, "全部区域");
    EXPECT_EQ(vc->filter().areaId(), "");
    EXPECT_GT(areas(vc->rows()).size(), 1);

    // Client 1 has recommendations: those buildings are left out.
    nav->popViewController(false);
    auto other = openRecommend("1");
    EXPECT_LT(loadAll(*other), all);
}

TEST_F(PickerScreens, ShopPickerListsDistributionPropertiesWithTheServersDistricts)
{
    auto vc = openShop();
    EXPECT_EQ(vc->title(), "分销楼盘");
    EXPECT_EQ(vc->filter().column(0).value(0), "全部");
    EXPECT_EQ(vc->filter().column(0).value(1), "锦江区");
    // Every fifth demo building is not for distribution.
    const size_t all = loadAll(*vc);
    EXPECT_GT(all, 20u);
    choose(*vc, "青羊区");
    EXPECT_EQ(areas(vc->rows()), QStringList{"青羊区"});
    choose(*vc, "全部");
    EXPECT_EQ(vc->rows().size(), 10u);
    // A row's tap only deselects it.
    vc->mainTable()->selectRow(platform::IndexPath{0, 0}, false, platform::TableViewScrollPosition::None);
    vc->list()->didSelectRowAtIndexPath(*vc->mainTable(), platform::IndexPath{0, 0});
    EXPECT_FALSE(platform::AlertView::topAlert());
}

// Both pickers page by the wheel and the keys alone; a failed page is asked for again. (The
// recommending picker covers its list for a refused page; a page with an error but result 1
// leaves it within reach.)
TEST_F(PickerScreens, BothPickersPageByTheWheelAndTheKeys)
{
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "recommend" : "shop");
        std::shared_ptr<property::PropertyPickerViewController> vc;
        if (kind == 0) vc = openRecommend("7");
        else vc = openShop();
        const Fault failed = kind == 0 ? fault([](Fault& f) {
            f.rawBody = R"({"result":1,"errcode":5,"message":"楼盘维护中","data":null})";
        })
                                       : fault([](Fault& f) { f.errcode = 1; });
        qorvtest::checkPagingByInput({vc->list().get(), &server, "home/houselist", failed});
        nav->popViewController(false);
        qorvtest::processEvents();
    }
}

TEST_F(PickerScreens, PageFaultsKeepTheRowsAndEndTheIndicators)
{
    // Over rows already shown no network placeholder comes: the alert says it once, and the rows
    // stay where they were.
    struct Case {
        const char* name;
        Fault fault;
        const char* alert;      // the alert's message
    } cases[] = {
        {"past the timeout", fault([](Fault& f) { f.held = true; }), "网络错误,请稍后重试"},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), "网络错误,请稍后重试"},
        {"dropped", fault([](Fault& f) { f.drop = true; }), "网络错误,请稍后重试"},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), ""},
        {"JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), ""},
        {"refused", fault([](Fault& f) { f.errcode = 1; }), devserver::kRefusalMessage},
        {"errcode with result 1", fault([](Fault& f) {
             f.rawBody = R"({"result":1,"errcode":5,"message":"楼盘维护中","data":null})";
         }), "楼盘维护中"},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(std::string(c.name) + (kind == 0 ? " recommend" : " shop"));
            server.clearFaults();
            std::shared_ptr<property::PropertyPickerViewController> vc;
            if (kind == 0) vc = openRecommend("7");
            else vc = openShop();
            ASSERT_EQ(vc->rows().size(), 10u);
            server.setFault("home/houselist", c.fault);
            const int pages = server.requestCount("home/houselist");
            // Past the timeout: the app gives up on the answer the server holds.
            if (c.fault.held) {
                EXPECT_TRUE(qorvtest::wheel(vc->mainTable(), 100));
                ASSERT_TRUE(qorvtest::giveUpOnHeld(server, "home/houselist"));
                EXPECT_TRUE(idle(*vc));
            } else {
                loadMore(*vc);
            }
            EXPECT_EQ(vc->rows().size(), 10u);
            ASSERT_TRUE(platform::AlertView::topAlert());
            // Asked once, also over a connection closed unanswered.
            ASSERT_TRUE(qorvtest::waitUntilIdle());
            EXPECT_EQ(server.requestCount("home/houselist"), pages + 1);
            EXPECT_EQ(qorvtest::present(platform::AlertView::topAlert(), "alert").title(), "提示");
            EXPECT_EQ(qorvtest::present(platform::AlertView::topAlert(), "alert").message(), QString::fromUtf8(c.alert));
            if (kind == 0) {
                ASSERT_TRUE(vc->list()->networkErrorView());
                EXPECT_TRUE(vc->list()->networkErrorView()->isHidden());
            } else {
                EXPECT_FALSE(vc->list()->networkErrorView());
            }
            EXPECT_FALSE(vc->list()->footer()->isRefreshing());
            EXPECT_NE(platform::ProgressHUD::kind(), platform::ProgressHUD::Kind::Spinner);
            for (const QString& text : qorvtest::visibleTexts())
                EXPECT_FALSE(text.contains("null")) << text.toStdString();
            platform::AlertView::dismissAll();

            // The failed page is asked for again at the next turn once the server answers.
            server.clearFaults();
            loadMore(*vc);
            EXPECT_EQ(vc->rows().size(), 20u);
            nav->popViewController(false);
            qorvtest::processEvents();
        }
    }

    // "data" null: a page 1 without rows is an empty list, a later one adds none and ends the paging.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "data null, recommend" : "data null, shop");
        server.clearFaults();
        std::shared_ptr<property::PropertyPickerViewController> vc;
        if (kind == 0) vc = openRecommend("7");
        else vc = openShop();
        ASSERT_EQ(vc->rows().size(), 10u);
        server.setFault("home/houselist", fault([](Fault& f) { f.body = Fault::Body::NullData; }));
        loadMore(*vc);
        EXPECT_EQ(vc->rows().size(), 10u);
        EXPECT_FALSE(platform::AlertView::topAlert());
        EXPECT_TRUE(!vc->list()->networkErrorView() || vc->list()->networkErrorView()->isHidden());
        pull(*vc);
        EXPECT_TRUE(vc->rows().empty());
        ASSERT_TRUE(vc->list()->emptyView());
        EXPECT_FALSE(vc->list()->emptyView()->isHidden());
        EXPECT_EQ(vc->list()->emptyView()->message(), kind == 0 ? "没有合适的楼盘" : "暂无数据");
        EXPECT_FALSE(platform::AlertView::topAlert());
        nav->popViewController(false);
        qorvtest::processEvents();
    }
}

TEST_F(PickerScreens, RecommendPickerRowsThatArriveTakeTheDistrictsPlaceholderAwayAndTheDistrictColumnAsksAgain)
{
    server.setFault("home/arealist", fault([](Fault& f) { f.drop = true; }));
    auto vc = openRecommend("7");
    ASSERT_FALSE(vc->districtsErrorView()->isHidden());
    ASSERT_TRUE(vc->rows().empty());
    platform::AlertView::dismissAll();
    server.clearFaults();

    // The filter bar stays usable above the placeholder: a choice brings page 1, and its rows
    // take the placeholder away so that they can be seen and tapped.
    ASSERT_TRUE(chooseByFinger(*vc, 1, "房源类型"));
    EXPECT_TRUE(idle(*vc));
    ASSERT_EQ(vc->rows().size(), 10u);
    EXPECT_TRUE(vc->districtsErrorView()->isHidden());
    vc->mainTable()->scrollToRow(platform::IndexPath{0, 0}, platform::TableViewScrollPosition::Top, false);
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    ASSERT_TRUE(qorvtest::tap(vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{0, 0})));
    ASSERT_TRUE(qorvtest::alertShown());
    EXPECT_EQ(qorvtest::alertTitle(), "推荐楼盘");
    ASSERT_TRUE(qorvtest::tapAlertButton("取消"));

    // The placeholder's retry went with it; the district column, which holds only its title row,
    // asks for the districts again, and page 1 follows them.
    EXPECT_FALSE(vc->filter().hasDistricts());
    ASSERT_EQ(vc->filter().column(0), QStringList{"全部区域"});
    const int districts = server.requestCount("home/arealist");
    const int pages = server.requestCount("home/houselist");
    ASSERT_TRUE(chooseByFinger(*vc, 0, "全部区域"));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_TRUE(qorvtest::waitFor([&] { return vc->filter().hasDistricts(); }));
    EXPECT_TRUE(idle(*vc));
    EXPECT_EQ(server.requestCount("home/arealist"), districts + 1);
    EXPECT_EQ(server.requestCount("home/houselist"), pages + 1);
    EXPECT_GT(vc->filter().column(0).size(), 1);
    EXPECT_EQ(vc->filter().column(1), (QStringList{"所有", "住宅", "商铺", "写字楼"}));
    EXPECT_EQ(vc->rows().size(), 10u);
    EXPECT_TRUE(vc->districtsErrorView()->isHidden());
}

TEST_F(PickerScreens, DistrictFaultsShowThePlaceholderWhoseRetryAsksAgain)
{
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"past the timeout", fault([](Fault& f) { f.held = true; })},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; })},
        {"dropped", fault([](Fault& f) { f.drop = true; })},
        {"refused", fault([](Fault& f) { f.errcode = 1; })},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; })},
        {"JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; })},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(std::string(c.name) + (kind == 0 ? " recommend" : " shop"));
            server.clearFaults();
            server.setFault("home/arealist", c.fault);
            const int pagesBefore = server.requestCount("home/houselist");
            const int districtsBefore = server.requestCount("home/arealist");
            std::shared_ptr<property::PropertyPickerViewController> vc;
            if (kind == 0) vc = openRecommend("7", {}, c.fault.held);
            else vc = openShop(c.fault.held);
            ASSERT_TRUE(platform::AlertView::topAlert());
            if (c.fault.errcode) {
                EXPECT_EQ(qorvtest::present(platform::AlertView::topAlert(), "alert").message(), devserver::kRefusalMessage);
            }
            // Asked once, also over a connection closed unanswered; no page without districts.
            ASSERT_TRUE(qorvtest::waitUntilIdle());
            EXPECT_EQ(server.requestCount("home/houselist"), pagesBefore);
            EXPECT_EQ(server.requestCount("home/arealist"), districtsBefore + 1);
            EXPECT_TRUE(vc->rows().empty());
            EXPECT_FALSE(vc->districtsErrorView()->isHidden());
            EXPECT_EQ(vc->filter().column(1).value(0), "房源类型");
            platform::AlertView::dismissAll();

            server.clearFaults();
            ASSERT_TRUE(qorvtest::tap(vc->districtsErrorView()->reloadButton()));
            EXPECT_TRUE(qorvtest::waitFor([&] { return vc->filter().hasDistricts(); }));
            EXPECT_TRUE(idle(*vc));
            EXPECT_TRUE(vc->districtsErrorView()->isHidden());
            EXPECT_EQ(vc->rows().size(), 10u);
            nav->popViewController(false);
            qorvtest::processEvents();
        }
    }

    // "data" null: no districts, but no failure either: page 1 comes under every district.
    server.setFault("home/arealist", fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "data null, recommend" : "data null, shop");
        std::shared_ptr<property::PropertyPickerViewController> vc;
        if (kind == 0) vc = openRecommend("7");
        else vc = openShop();
        EXPECT_FALSE(platform::AlertView::topAlert());
        EXPECT_TRUE(vc->districtsErrorView()->isHidden());
        EXPECT_EQ(vc->filter().column(0), QStringList{kind == 0 ? "全部区域" : "全部"});
        EXPECT_EQ(vc->filter().column(1), (QStringList{"所有", "住宅", "商铺", "写字楼"}));
        EXPECT_EQ(vc->rows().size(), 10u);
        EXPECT_EQ(vc->filter().areaId(), "");
        nav->popViewController(false);
        qorvtest::processEvents();
    }
}

TEST_F(PickerScreens, RecommendingAClientAsksThenReports)
{
    for (const char* name : {"", "张三"}) {
        auto vc = openRecommend("7", QString::fromUtf8(name));
        ASSERT_FALSE(vc->rows().empty());
        vc->selectRow(vc->rows()[0]);
        auto alert = platform::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "推荐楼盘");
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确认"}));
        EXPECT_EQ(alert->message(), *name ? QStringLiteral("是否确认将 张三 推荐到此楼盘?")
                                          : QStringLiteral("是否确认将客户推荐到此楼盘?"));
        alert->tapButtonAtIndex(0);
        nav->popViewController(false);
    }
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(server.requestCount("customer/recommendcustomer"), 0);

    auto vc = openRecommend("7");
    ASSERT_FALSE(vc->rows().empty());
    const QString sid = vc->rows()[0].sid;
    auto recommend = [&] {
        vc->selectRow(vc->rows()[0]);
        ASSERT_TRUE(platform::AlertView::topAlert());
        qorvtest::present(platform::AlertView::topAlert(), "alert").tapButtonAtIndex(1);
        EXPECT_TRUE(qorvtest::waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }));
    };
    recommend();
    EXPECT_EQ(qorvtest::hudKind(), "success");
    EXPECT_EQ(qorvtest::hudStatus(), "推荐成功");
    // The screen stays; the list asks again and the property recommended leaves it.
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_FALSE(listed(*vc, sid));
    ASSERT_FALSE(vc->rows().empty());
    pull(*vc);
    EXPECT_FALSE(listed(*vc, sid));

    // Already recommended: the server refuses.
    vc->selectRow(HouseListItem::fromJson(QJsonObject{{"sid", sid}}));
    qorvtest::present(platform::AlertView::topAlert(), "alert").tapButtonAtIndex(1);
    EXPECT_TRUE(qorvtest::waitFor([] { return platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Error; }));
    EXPECT_EQ(qorvtest::hudStatus(), "推荐失败或已达最大推荐次数");

    server.setFault("customer/recommendcustomer", fault([](Fault& f) { f.drop = true; }));
    const int recommendations = server.requestCount("customer/recommendcustomer");
    recommend();
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(qorvtest::hudStatus(), "推荐失败");
    EXPECT_EQ(server.requestCount("customer/recommendcustomer"), recommendations + 1);
    server.setFault("customer/recommendcustomer", fault([](Fault& f) { f.body = Fault::Body::NotJson; }));
    recommend();
    EXPECT_EQ(qorvtest::hudStatus(), "推荐失败或已达最大推荐次数");

    // A row without "sid": nothing is sent.
    const int sent = server.requestCount("customer/recommendcustomer");
    platform::AlertView::dismissAll();
    vc->selectRow(HouseListItem::fromJson(QJsonObject{{"housename", "x"}}));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(qorvtest::hudKind(), "error");
    EXPECT_EQ(qorvtest::hudStatus(), "客户信息错误,请返回刷新后重试!");
    EXPECT_FALSE(platform::AlertView::topAlert());
    EXPECT_EQ(server.requestCount("customer/recommendcustomer"), sent);
}

TEST_F(PickerScreens, EveryFaultOfARecommendationSaysItFailedAndARefusalChangesNothing)
{
    using Body = Fault::Body;
    struct Case {
        const char* name;
        Fault fault;
        const char* error;  // the indicator's error; null: "推荐成功"
    } cases[] = {
        {"past the timeout", fault([](Fault& f) { f.held = true; }), "推荐失败"},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), "推荐失败"},
        {"dropped", fault([](Fault& f) { f.drop = true; }), "推荐失败"},
        {"not JSON", fault([](Fault& f) { f.body = Body::NotJson; }), "推荐失败或已达最大推荐次数"},
        {"JSON list", fault([](Fault& f) { f.body = Body::JsonList; }), "推荐失败或已达最大推荐次数"},
        {"refused", fault([](Fault& f) { f.errcode = 1006; }), "推荐失败或已达最大推荐次数"},
        {"data null", fault([](Fault& f) { f.body = Body::NullData; }), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        // The recommendation's client is made with the first recommendation of the screen.
        auto vc = openRecommend("7");
        ASSERT_FALSE(vc->rows().empty());
        const QString sid = vc->rows()[0].sid;
        ASSERT_TRUE(offeredToClient7(sid));
        server.setFault("customer/recommendcustomer", c.fault);
        vc->mainTable()->scrollToRow(platform::IndexPath{0, 0}, platform::TableViewScrollPosition::Top, false);
        ASSERT_TRUE(qorvtest::waitUntilIdle());
        ASSERT_TRUE(qorvtest::tap(vc->mainTable()->cellForRowAtIndexPath(platform::IndexPath{0, 0})));
        ASSERT_TRUE(qorvtest::alertShown());
        const int recommendations = server.requestCount("customer/recommendcustomer");
        ASSERT_TRUE(qorvtest::tapAlertButton("确认"));
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(qorvtest::giveUpOnHeld(server, "customer/recommendcustomer"));
        }
        EXPECT_TRUE(qorvtest::waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }));
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(qorvtest::waitUntilIdle());
        EXPECT_EQ(server.requestCount("customer/recommendcustomer"), recommendations + 1);
        EXPECT_EQ(qorvtest::hudKind(), c.error ? "error" : "success");
        EXPECT_EQ(qorvtest::hudStatus(), QString::fromUtf8(c.error ? c.error : "推荐成功"));
        EXPECT_FALSE(qorvtest::alertShown());
        // The screen stays. A recommendation that went through takes its property off the list,
        // which asks again; one that failed leaves it listed.
        ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(listed(*vc, sid), c.error != nullptr);
        if (c.fault.errcode) {
            EXPECT_TRUE(offeredToClient7(sid)) << "a refused recommendation was made";
        }
        if (!c.error) {
            EXPECT_FALSE(offeredToClient7(sid));
        }
        // The server goes on with what it held back, too late for the app: it makes the
        // recommendation; the next case takes a building still offered.
        if (c.fault.held) {
            server.clearFaults();
            ASSERT_TRUE(qorvtest::waitUntilIdle());
            EXPECT_FALSE(offeredToClient7(sid)) << "the late recommendation was not made";
        }
        nav->popViewController(false);
        qorvtest::processEvents();
    }
}

namespace {

// Whether the building's row shows it in the shop; none when the list has no row of it.
std::optional<bool> starred(const SalesEstateViewController& vc, const QString& sid)
{
    const auto* row = vc.list()->list().rowWithId(sid);
    return row ? std::optional<bool>(row->iscollected) : std::nullopt;
}

SalesEstateCell* starCell(SalesEstateViewController& vc, int row)
{
    return dynamic_cast<SalesEstateCell*>(vc.mainTable()->cellForRowAtIndexPath(platform::IndexPath{0, row}));
}

// The first row whose building is not in the shop, scrolled into view.
int firstOffRow(SalesEstateViewController& vc)
{
    for (int row = 0; row < int(vc.rows().size()); ++row)
        if (!vc.rows()[size_t(row)].iscollected) {
            vc.mainTable()->scrollToRow(platform::IndexPath{0, row}, platform::TableViewScrollPosition::Top, false);
            qorvtest::processEvents();
            return row;
        }
    return -1;
}

}  // namespace

TEST_F(PickerScreens, ShopStarAddsRemovesAndRefuses)
{
    auto vc = openShop();
    const int row = firstOffRow(*vc);
    ASSERT_GE(row, 0);
    SalesEstateCell* cell = starCell(*vc, row);
    const QString sid = cell->sid();
    // A tap on the star, and its answer taken; past the timeout (the server holds the answer
    // back), the app first gives up on it.
    auto tapStar = [&](SalesEstateCell* c, bool tooLate = false) {
        ASSERT_TRUE(qorvtest::tap(c->startView()));
        if (tooLate) {
            ASSERT_TRUE(qorvtest::giveUpOnHeld(server, "user/addcollectedhouse"));
        }
        EXPECT_TRUE(qorvtest::waitFor([&] { return !c->isPending(c->sid()); }));
    };

    // Added, with a double tap sending once. The answer is held back so that the second tap
    // surely comes while the first is out; a quick loopback answer could otherwise beat it.
    const int before = server.requestCount("user/addcollectedhouse");
    server.setFault("user/addcollectedhouse", qorvtest::fault([](devserver::Fault& f) { f.held = true; }));
    qorvtest::tap(cell->startView());
    EXPECT_FALSE(cell->startView()->isEnabled());
    qorvtest::tap(cell->startView());
    ASSERT_TRUE(qorvtest::waitFor([&] { return server.heldAnswers("user/addcollectedhouse") >= 1; }));
    server.clearFaults();
    EXPECT_TRUE(qorvtest::waitFor([&] { return !cell->isPending(sid); }));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/addcollectedhouse"), before + 1);
    EXPECT_TRUE(cell->startView()->isSelected());
    EXPECT_TRUE(cell->startView()->isEnabled());
    EXPECT_EQ(qorvtest::hudStatus(), "收藏成功");
    EXPECT_EQ(starred(*vc, sid), true);
    // The server agrees: page 1 again shows it on.
    vc->getData();
    ASSERT_TRUE(idle(*vc));
    EXPECT_EQ(starred(*vc, sid), true);
    EXPECT_TRUE(qorvtest::present(starCell(*vc, row), "cell of the row").startView()->isSelected());

    // Removed.
    cell = starCell(*vc, row);
    tapStar(cell);
    EXPECT_FALSE(cell->startView()->isSelected());
    EXPECT_EQ(qorvtest::hudStatus(), "删除成功");
    EXPECT_EQ(starred(*vc, sid), false);

    // Refused, failed and unreadable answers say the error of the star's direction. A refusal
    // leaves the star as it was; an answer that was lost (failed, unreadable) may hide a change the
    // server made, so the list asks again and the star shows what the server holds: here nothing
    // changed, but for the answer that came too late, which the server may not have made yet.
    struct Case {
        Fault fault;
        const char* name;
    } cases[] = {
        {fault([](Fault& f) { f.errcode = 1; }), "refused"},
        {fault([](Fault& f) { f.drop = true; }), "dropped"},
        {fault([](Fault& f) { f.httpStatus = 500; }), "status 500"},
        {fault([](Fault& f) { f.body = Fault::Body::NotJson; }), "not JSON"},
        {fault([](Fault& f) { f.body = Fault::Body::JsonList; }), "JSON list"},
        {fault([](Fault& f) { f.held = true; }), "past the timeout"},
    };
    for (const Case& c : cases) {
        server.setFault("user/addcollectedhouse", c.fault);
        const int changes = server.requestCount("user/addcollectedhouse");
        const int pages = server.requestCount("home/houselist");
        tapStar(cell, c.fault.held);
        EXPECT_EQ(qorvtest::hudKind(), "error") << c.name;
        EXPECT_EQ(qorvtest::hudStatus(), "收藏失败，请重试") << c.name;
        ASSERT_TRUE(idle(*vc));
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(qorvtest::waitUntilIdle());
        const bool lost = !c.fault.errcode;
        EXPECT_EQ(server.requestCount("home/houselist") > pages, lost) << c.name;
        // The row's cell, found again: the list may have been loaded anew.
        cell = starCell(*vc, row);
        ASSERT_TRUE(cell) << c.name;
        ASSERT_EQ(cell->sid(), sid) << c.name;
        EXPECT_EQ(server.requestCount("user/addcollectedhouse"), changes + 1) << c.name;
        EXPECT_FALSE(cell->startView()->isSelected()) << c.name;
        EXPECT_EQ(starred(*vc, sid), false) << c.name;
        EXPECT_FALSE(qorvtest::shopHolds(server, sid)) << c.name << ": the server added it";
    }
    // The server goes on with what it held back, too late for the app: the change is made, and
    // the list learns it with page 1.
    server.clearFaults();
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    ASSERT_TRUE(qorvtest::shopHolds(server, sid));
    vc->getData();
    ASSERT_TRUE(idle(*vc));
    cell = starCell(*vc, row);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->sid(), sid);
    ASSERT_TRUE(cell->startView()->isSelected());
    tapStar(cell);
    ASSERT_FALSE(cell->startView()->isSelected());
    ASSERT_FALSE(qorvtest::shopHolds(server, sid));

    // "data" null: the server took the change; the star follows.
    server.setFault("user/addcollectedhouse", fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    tapStar(cell);
    EXPECT_TRUE(cell->startView()->isSelected());
    EXPECT_EQ(qorvtest::hudStatus(), "收藏成功");
    EXPECT_TRUE(qorvtest::shopHolds(server, sid));
    server.clearFaults();
    tapStar(cell);
    ASSERT_FALSE(cell->startView()->isSelected());

    tapStar(cell);
    ASSERT_TRUE(cell->startView()->isSelected());
    server.setFault("user/addcollectedhouse", fault([](Fault& f) { f.errcode = 1; }));
    tapStar(cell);
    EXPECT_TRUE(cell->startView()->isSelected());
    EXPECT_EQ(qorvtest::hudStatus(), "删除失败，请重试");
    EXPECT_TRUE(qorvtest::shopHolds(server, sid)) << "the server removed it";
}

TEST_F(PickerScreens, ShopStarIsKeyedByItsBuildingAndItsAnswerAlwaysReachesItsRow)
{
    auto vc = openShop();
    const int row = firstOffRow(*vc);
    ASSERT_GE(row, 0);
    SalesEstateCell* first = starCell(*vc, row);
    const QString sid = first->sid();
    const int before = server.requestCount("user/addcollectedhouse");
    // Held back until everything below has happened while the change is out.
    server.setFault("user/addcollectedhouse", fault([](Fault& f) { f.held = true; }));
    ASSERT_TRUE(qorvtest::tap(first->startView()));
    ASSERT_TRUE(qorvtest::waitFor([&] { return server.heldAnswers("user/addcollectedhouse") == 1; }));

    // Page 1 again: the rows are laid out anew and the building lands in another cell, whose star
    // is just as still.
    ASSERT_TRUE(chooseByFinger(*vc, 0, "全部"));
    ASSERT_TRUE(idle(*vc));
    vc->mainTable()->scrollToRow(platform::IndexPath{0, row}, platform::TableViewScrollPosition::Top, false);
    qorvtest::processEvents();
    SalesEstateCell* again = starCell(*vc, row);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->sid(), sid);
    ASSERT_NE(again, first) << "the building should show in another cell";
    EXPECT_FALSE(again->startView()->isEnabled());
    qorvtest::tap(again->startView());
    qorvtest::processEvents();

    // A page load is out when the answer comes: the answer still reaches the building's row, and
    // the broker is told.
    server.setFault("home/houselist", fault([](Fault& f) { f.held = true; }));
    ASSERT_TRUE(chooseByFinger(*vc, 1, "所有"));
    ASSERT_TRUE(qorvtest::waitFor([&] { return server.heldAnswers("home/houselist") == 1; }));
    server.releaseHeld("user/addcollectedhouse");
    ASSERT_TRUE(qorvtest::waitFor([&] { return qorvtest::hudKind() == "success"; }));
    EXPECT_EQ(qorvtest::hudStatus(), "收藏成功");
    EXPECT_EQ(starred(*vc, sid), true);
    EXPECT_TRUE(again->startView()->isSelected());
    EXPECT_TRUE(again->startView()->isEnabled());
    EXPECT_TRUE(qorvtest::shopHolds(server, sid));
    // The page that was out agrees when it comes; the change went out once.
    server.clearFaults();
    ASSERT_TRUE(idle(*vc));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/addcollectedhouse"), before + 1);
    vc->mainTable()->scrollToRow(platform::IndexPath{0, row}, platform::TableViewScrollPosition::Top, false);
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    ASSERT_EQ(qorvtest::present(starCell(*vc, row), "cell of the row").sid(), sid);
    EXPECT_TRUE(qorvtest::present(starCell(*vc, row), "cell of the row").startView()->isSelected());
}

TEST_F(PickerScreens, ShopStarAnswerReachesOnlyItsOwnBuilding)
{
    auto vc = openShop();
    const int row = firstOffRow(*vc);
    ASSERT_GE(row, 0);
    SalesEstateCell* cell = starCell(*vc, row);
    const QString sid = cell->sid();
    const int before = server.requestCount("user/addcollectedhouse");
    // Held back while the list turns.
    server.setFault("user/addcollectedhouse", fault([](Fault& f) { f.held = true; }));
    ASSERT_TRUE(qorvtest::tap(cell->startView()));
    ASSERT_TRUE(qorvtest::waitFor([&] { return server.heldAnswers("user/addcollectedhouse") == 1; }));

    // While it is out the list turns to another district: the cell now shows another building.
    choose(*vc, "青羊区");
    SalesEstateCell* reused = starCell(*vc, row);
    ASSERT_TRUE(reused);
    const bool reusedOn = reused->startView()->isSelected();
    ASSERT_NE(reused->sid(), sid);
    server.releaseHeld("user/addcollectedhouse");
    EXPECT_TRUE(qorvtest::waitFor([&] { return qorvtest::hudKind() == "success"; }));
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(reused->startView()->isSelected(), reusedOn);
    EXPECT_TRUE(reused->startView()->isEnabled());
    EXPECT_EQ(starred(*vc, reused->sid()), reusedOn);

    // A screen left and released while the star's request is out gets nothing and nothing breaks.
    choose(*vc, "全部");
    cell = starCell(*vc, firstOffRow(*vc));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(qorvtest::tap(cell->startView()));
    ASSERT_TRUE(qorvtest::waitFor([&] { return server.heldAnswers("user/addcollectedhouse") == 1; }));
    nav->popViewController(false);
    vc.reset();
    // The held answer comes now, to a screen that is gone: it has arrived and what it posted has run.
    server.clearFaults();
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_EQ(server.requestCount("user/addcollectedhouse"), before + 2);
}

TEST_F(PickerScreens, RowCellLoadsTheSizedPictureAndForgetsItOnReuse)
{
    property::ShopMainCell cell;
    cell.resize(320, 109);
    cell.addInformationWithDictionary(QJsonObject{{"sid", 1},
                                                  {"housename", "锦城华府"},
                                                  {"area", "高新区"},
                                                  {"price", 9800},
                                                  {"pricenew", 0.015},
                                                  {"expdate", -1},
                                                  {"imgurl", "/upload/house/1.jpg"}});
    EXPECT_EQ(cell.titleLable()->text(), "锦城华府");
    EXPECT_EQ(cell.detailLabl()->text(), "[高新区]9800元/平米");
    EXPECT_EQ(cell.moneyLable()->text(), "1.5%");
    EXPECT_EQ(cell.timeLable()->text(), "截止日期 暂无");
    EXPECT_EQ(cell.pictureUrl(), base() + "/upload/house/1_small.jpg");
    EXPECT_TRUE(qorvtest::waitFor([&] { return cell.photoImageView()->imageName().isEmpty(); }));

    // The next row has no picture: the default picture, and the late answer of the former one
    // never lands.
    cell.addInformationWithDictionary(QJsonObject{{"sid", 2}, {"price", 0}, {"imgurl", ""}});
    EXPECT_EQ(cell.photoImageView()->imageName(), "default_image2");
    EXPECT_EQ(cell.detailLabl()->text(), "待定");
    EXPECT_TRUE(cell.pictureUrl().isEmpty());
    // Every picture asked for has come or failed, and what it posted has run.
    ASSERT_TRUE(qorvtest::waitFor([&] { return qorvtest::picturesIdle() && server.activeRequests() == 0; }));
    ASSERT_TRUE(qorvtest::waitForPostedEvents());
    EXPECT_EQ(cell.photoImageView()->imageName(), "default_image2");
}

namespace {

// The client detail's opener, reachable from the test.
struct ClientDetailOpener : clients::ClientDetailViewController {
    using clients::ClientDetailViewController::ClientDetailViewController;
    using clients::ClientDetailViewController::openPropertyPicker;
};

TEST_F(PickerScreens, ClientScreensOpenTheRecommendPickerForTheirClient)
{
    auto book = std::make_shared<clients::ClientMainVC>();
    nav->pushViewController(book, false);
    ASSERT_TRUE(qorvtest::waitFor([&] { return !book->rows().empty() && !book->isLoading(); }));
    const clients::ClientListItem client = book->rows().front();
    book->clientMainNowRecommendWithTag(0);
    qorvtest::processEvents();
    auto picker = std::dynamic_pointer_cast<NowPropertyViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->lcid(), client.cid);
    EXPECT_EQ(picker->lcname(), client.name);
    EXPECT_TRUE(idle(*picker));

    // From the client's details: the id alone, so the question names no one.
    auto detail = std::make_shared<ClientDetailOpener>(client.cid);
    nav->pushViewController(detail, false);
    qorvtest::processEvents();
    detail->openPropertyPicker(client.cid);
    qorvtest::processEvents();
    picker = std::dynamic_pointer_cast<NowPropertyViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->lcid(), client.cid);
    EXPECT_EQ(picker->lcname(), QString());
    EXPECT_TRUE(idle(*picker));
    EXPECT_TRUE(qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }));
}

}  // namespace
