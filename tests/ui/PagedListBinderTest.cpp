// The list binder on a real table: pages answered by hand through a request method's callback,
// so that late and out-of-order answers can be staged. What shows: rows, the indicators, the
// placeholders, and which cells are configured when a page is appended.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/screens/ViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "ui/PagedListBinder.h"

#include <QJsonArray>
#include <map>

using namespace qorvtest;
using platform::IndexPath;
using ui::PageRequest;

namespace {

class RowCell : public platform::TableViewCell {
public:
    RowCell() : platform::TableViewCell(platform::TableViewCellStyle::Default) {}
    int fills = 0;
};

class PagedListBinderTest : public AppFixture {
protected:
    struct Pending {
        PageRequest request;
        std::shared_ptr<api::HttpClientDlegate> relay;
    };

    void make(ui::PagedListOptions o = {})
    {
        owner = std::make_shared<platform::ViewController>();
        app().setRootViewController(owner);
        table = new platform::TableView(QRectF(0, 0, 320, 568), platform::TableViewStyle::Plain, owner->view());
        table->show();
        o.rowHeight = 60;
        o.refreshDateKey = QStringLiteral("list");
        if (o.emptyText.isEmpty()) o.emptyText = QStringLiteral("暂无数据");
        list = ui::PagedListBinder<>::create(owner, table, o);
        list->setCell<RowCell>(QStringLiteral("row"), [this](RowCell& cell, const QJsonObject& row, const IndexPath&) {
            ++cell.fills;
            cell.textLabel()->setText(row.value("name").toString());
        });
        // A request method with a delegate callback: its answer is routed back to its own page.
        list->send = [this](const PageRequest& r, api::HttpClient& client) { pending.push_back({r, client.delegate()}); };
        list->onPage = [this](const PageRequest&, const api::Answer&) { ++pages; };
    }
    void answer(size_t k, int rows, QJsonObject extra = {})
    {
        ASSERT_LT(k, pending.size());
        QJsonArray data;
        const PageRequest& r = pending[k].request;
        for (int i = 0; i < rows; ++i) {
            const QString id = QStringLiteral("%1-%2").arg(r.page).arg(i);
            data.append(QJsonObject{{"id", id}, {"name", "row " + id}});
        }
        QJsonObject a{{"result", 1}, {"errcode", 0}, {"data", data}};
        for (auto it = extra.begin(); it != extra.end(); ++it) a.insert(it.key(), it.value());
        pending[k].relay->getwealthGetsharinglistWithStatus(true, a);
        processEvents();
    }
    void fail(size_t k)
    {
        pending[k].relay->getwealthGetsharinglistWithStatus(false, std::nullopt);
        processEvents();
    }
    std::vector<platform::TableViewCell*> onScreen() { return table->visibleCells(); }

    std::shared_ptr<platform::ViewController> owner;
    platform::TableView* table = nullptr;
    std::shared_ptr<ui::PagedListBinder<>> list;
    std::vector<Pending> pending;
    int pages = 0;
};

TEST_F(PagedListBinderTest, AppendingAPageLeavesTheCellsOnScreenAlone)
{
    make();
    list->refresh({{QStringLiteral("status"), QStringLiteral("1")}});
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].request.fields().value("pageindex"), "1");
    EXPECT_EQ(hudStatus(), QStringLiteral("请稍候..."));
    answer(0, 10);
    EXPECT_FALSE(hudVisible());
    const auto shown = onScreen();
    const int configured = list->configuredCells();
    ASSERT_EQ(configured, int(shown.size()));
    ASSERT_GE(configured, 9);

    list->footer()->beginRefreshing();  // the footer pulled
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].request.fields().value("pageindex"), "2");
    EXPECT_EQ(pending[1].request.fields().value("status"), "1");
    answer(1, 10);
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    EXPECT_FALSE(list->footer()->isRefreshing());
    // The same cells, filled once, still show the same rows: nothing was rebuilt.
    EXPECT_EQ(onScreen(), shown);
    EXPECT_EQ(list->configuredCells(), configured);
    for (auto* cell : shown) EXPECT_EQ(static_cast<RowCell*>(cell)->fills, 1);
    EXPECT_EQ(present(table->cellForRowAtIndexPath({0, 0}), "cell at row 0,0").textLabel()->text(), "row 1-0");

    // Scrolling to the end configures only the rows that come into view.
    table->setContentOffset(QPointF(0, table->contentSize().height() - table->height()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(present(table->cellForRowAtIndexPath({0, 19}), "cell at row 0,19").textLabel()->text(), "row 2-9");
    EXPECT_LE(list->configuredCells(), 20);
}

// A list that asks at the end of a scroll asks when a scroll comes to rest with its end in view,
// by a drag, the wheel or a key alike, once a scroll: not again at the end of a turn whose
// arrival the footer already answered (a failed page waits for the next scroll), and not after a
// reload that leaves the list standing at its end.
TEST_F(PagedListBinderTest, AScrollComingToRestAtTheEndAsksForTheNextPageOnce)
{
    ui::PagedListOptions o;
    o.loadMoreAtScrollEnd = true;
    o.networkPlaceholder = false;  // a failed page leaves the list within reach
    make(o);
    auto pageAsked = [&](size_t k) { return pending[k].request.fields().value("pageindex"); };
    list->refresh();
    answer(0, 10);
    const qreal end = table->maximumContentOffset().y();
    ASSERT_GT(end, 10);
    // A drag that stops short of the end asks nothing; one let go past it does, once.
    drag(table, {160, 300}, {160, 300 - int(end) + 8});
    EXPECT_EQ(pending.size(), 1u);
    drag(table, {160, 300}, {160, 250});
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pageAsked(1), "2");
    EXPECT_FALSE(list->footer()->isRefreshing());
    answer(1, 10);

    // The wheel's arrival asks through the footer; the page fails while the turn goes on, and
    // the end of the turn asks nothing more.
    wheel(table, 20, true);
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pageAsked(2), "3");
    fail(2);
    endWheelTurn();
    EXPECT_EQ(pending.size(), 3u);
    // The next scroll (a key) asks for it again.
    key(Qt::Key_End);
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pageAsked(3), "3");
    answer(3, 10);

    // Page 1 again, the list still at its end: nothing until the next scroll.
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    list->refresh();
    answer(4, 10);
    EXPECT_EQ(pending.size(), 5u);
}

TEST_F(PagedListBinderTest, RefreshDuringALoadMoreEndsBothIndicatorsAndDropsTheLatePage)
{
    make();
    list->refresh();
    answer(0, 10);
    list->footer()->beginRefreshing();
    ASSERT_EQ(pending.size(), 2u);
    ASSERT_TRUE(list->footer()->isRefreshing());

    list->header()->beginRefreshing();  // pulled down while page 2 is out
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_FALSE(list->footer()->isRefreshing());
    answer(2, 10);
    EXPECT_FALSE(list->header()->isRefreshing());
    answer(1, 10);  // page 2 of the superseded list
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(hudVisible());
    EXPECT_EQ(pages, 2);

    // The footer still works: an empty page 2 ends the paging, and it says so.
    list->footer()->beginRefreshing();
    ASSERT_EQ(pending.size(), 4u);
    answer(3, 0);
    EXPECT_FALSE(list->footer()->isRefreshing());
    EXPECT_TRUE(list->footer()->hasNoMoreData());
    EXPECT_EQ(list->footer()->statusText(), QStringLiteral("没有更多数据了"));
    list->loadMore();
    EXPECT_EQ(pending.size(), 4u);
    // A refresh opens the paging again.
    list->refresh();
    answer(4, 10);
    EXPECT_FALSE(list->footer()->hasNoMoreData());
}

TEST_F(PagedListBinderTest, PlaceholdersFollowTheOutcome)
{
    make();
    list->refresh();
    fail(0);
    ASSERT_TRUE(list->networkErrorView());
    EXPECT_FALSE(list->networkErrorView()->isHidden());
    EXPECT_FALSE(list->header()->isRefreshing());
    EXPECT_FALSE(alertShown());

    // Reload asks for page 1 again; an empty page shows the empty-list placeholder instead.
    ASSERT_TRUE(tapButton(QStringLiteral("重新加载")));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].request.page, 1);
    answer(1, 0);
    EXPECT_TRUE(list->networkErrorView()->isHidden());
    EXPECT_FALSE(list->emptyView()->isHidden());
    EXPECT_EQ(list->emptyView()->message(), QStringLiteral("暂无数据"));

    // A refusal keeps the rows and shows the server's message.
    list->refresh();
    answer(2, 3);
    EXPECT_TRUE(list->emptyView()->isHidden());
    list->refresh();
    pending[3].relay->getwealthGetsharinglistWithStatus(
        true, QJsonObject{{"result", 0}, {"errcode", 1}, {"message", QStringLiteral("登录已过期")}});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), QStringLiteral("提示"));
    EXPECT_EQ(alertMessage(), QStringLiteral("登录已过期"));
    EXPECT_TRUE(list->networkErrorView()->isHidden());
}

// A refresh or a next page that fails over rows already shown keeps them, where the broker was
// reading, and tells the failure once: a brief mark, or the list's own alert, never the full-page
// placeholder over them.
TEST_F(PagedListBinderTest, AFailureOverLoadedRowsKeepsThemInPlaceAndSaysItOnce)
{
    for (const bool alertWhenFailed : {false, true}) {
        SCOPED_TRACE(alertWhenFailed ? "the list's alert" : "a mark");
        pending.clear();
        ui::PagedListOptions o;
        o.alertWhenFailed = alertWhenFailed;
        make(o);
        list->refresh();
        answer(0, 10);
        list->loadMore();
        answer(1, 10);
        table->setContentOffset(QPointF(0, 500));
        processEvents();
        const std::vector<platform::TableViewCell*> shown = onScreen();
        for (const bool more : {false, true}) {
            SCOPED_TRACE(more ? "the next page" : "a refresh");
            platform::AlertView::dismissAll();
            platform::ProgressHUD::dismiss();
            more ? list->loadMore() : list->refresh();
            fail(pending.size() - 1);
            EXPECT_EQ(table->numberOfRowsInSection(0), 20);
            EXPECT_EQ(table->contentOffset(), QPointF(0, 500));
            EXPECT_EQ(onScreen(), shown);
            EXPECT_TRUE(list->networkErrorView()->isHidden());
            const bool mark = platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Error;
            EXPECT_EQ(platform::AlertView::visibleAlerts().size(), alertWhenFailed ? 1u : 0u);
            EXPECT_EQ(mark, !alertWhenFailed);
            if (mark) {
                EXPECT_EQ(platform::ProgressHUD::status(), QStringLiteral("网络异常，请检查网络"));
            }
        }
    }
    platform::AlertView::dismissAll();
}

// After an act the pages loaded come again without an indicator: the rows read so far stay, at
// their place, until the last page has come; then only the texts change, the list as long as it
// was and scrolled where it was.
TEST_F(PagedListBinderTest, ThePagesLoadedAskedAgainKeepTheListWhereItWas)
{
    make();
    const ui::RequestFields filter{{QStringLiteral("status"), QStringLiteral("1")}};
    list->refresh(filter);
    answer(0, 10);
    list->loadMore();
    answer(1, 10);
    list->loadMore();
    answer(2, 10);
    table->setContentOffset(QPointF(0, 900));
    processEvents();
    const QString readRow = present(table->cellForRowAtIndexPath({0, 16}), "cell at row 0,16").textLabel()->text();
    ASSERT_EQ(readRow, QStringLiteral("row 2-6"));

    list->reloadLoaded(filter, QString());
    EXPECT_FALSE(hudVisible());
    // Page by page, each renamed by the act, the next asked when the one before came.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(pending.size(), size_t(3 + page));
        const PageRequest& r = pending.back().request;
        EXPECT_EQ(r.fields().value("pageindex"), QString::number(page));
        EXPECT_EQ(r.fields().value("status"), "1");
        QJsonArray data;
        for (int i = 0; i < 10; ++i) {
            const QString id = QStringLiteral("%1-%2").arg(page).arg(i);
            data.append(QJsonObject{{"id", id}, {"name", "renamed " + id}});
        }
        if (page < 3) {
            EXPECT_EQ(present(table->cellForRowAtIndexPath({0, 16}), "cell at row 0,16").textLabel()->text(), readRow);
        }
        pending.back().relay->getwealthGetsharinglistWithStatus(true,
                                                               QJsonObject{{"result", 1}, {"errcode", 0}, {"data", data}});
        processEvents();
    }
    EXPECT_EQ(pending.size(), 6u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 30);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 900));
    EXPECT_EQ(present(table->cellForRowAtIndexPath({0, 16}), "cell at row 0,16").textLabel()->text(), QStringLiteral("renamed 2-6"));
    EXPECT_EQ(list->paging().page(), 3);
    EXPECT_FALSE(hudVisible());
    EXPECT_FALSE(alertShown());
    // Paging goes on after the pages loaded.
    list->loadMore();
    ASSERT_EQ(pending.size(), 7u);
    EXPECT_EQ(pending.back().request.fields().value("pageindex"), "4");

    // Under another filter it is page 1 of that one, as a segment switch.
    list->reloadLoaded({{QStringLiteral("status"), QStringLiteral("2")}}, QString());
    ASSERT_EQ(pending.size(), 8u);
    EXPECT_EQ(pending.back().request.fields().value("pageindex"), "1");
    answer(7, 4);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
}

// The pages asked again after an act that took a record off the list or added one above the rows
// in view: the records in view stay under the pixels they lay under, however far down the list
// they are, and where the top one left, the rows after it close up over it. A list at its top
// stays at its top and shows what came above; one read to its end that got shorter stops at its
// new end.
TEST_F(PagedListBinderTest, ThePagesAskedAgainKeepTheRecordsInViewWhereTheyLay)
{
    const ui::RequestFields filter{{QStringLiteral("status"), QStringLiteral("1")}};
    struct Case {
        const char* name;
        qreal offset;           // where the list stands before
        std::vector<QString> ids;  // the records the pages bring again (30 before)
        QString under;         // the record at the list's top edge after, and how far up its row began
        qreal rowAbove;
    };
    std::vector<QString> all;
    for (int page = 1; page <= 3; ++page)
        for (int i = 0; i < 10; ++i) all.push_back(QStringLiteral("%1-%2").arg(page).arg(i));
    auto without = [&](const QString& id) {
        std::vector<QString> out;
        for (const QString& x : all)
            if (x != id) out.push_back(x);
        return out;
    };
    auto withFirst = [&](const QString& id) {
        std::vector<QString> out{id};
        out.insert(out.end(), all.begin(), all.end());
        return out;
    };
    const Case cases[] = {
        {"a record above the view taken off", 910, without("1-2"), "2-5", 10},
        {"a record added above the view", 910, withFirst("new"), "2-5", 10},
        // The rows after it close up over it.
        {"the record at the top edge taken off", 910, without("2-5"), "2-6", 0},
        {"at its top, a record added above", 0, withFirst("new"), "new", 0},
        // 29 rows: the end is 60 px higher, and the rows at the top edge lie 60 px lower.
        {"at its end, a record taken off", 30 * 60 - 568, without("3-9"), "2-9", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pending.clear();
        make();
        list->refresh(filter);
        answer(0, 10);
        list->loadMore();
        answer(1, 10);
        list->loadMore();
        answer(2, 10);
        table->setContentOffset(QPointF(0, c.offset));
        processEvents();
        list->reloadLoaded(filter, QString());
        // The three pages again, the rows as the case has them.
        for (int page = 1; page <= 3; ++page) {
            ASSERT_EQ(pending.size(), size_t(3 + page));
            QJsonArray data;
            const size_t from = size_t(page - 1) * 10;
            const size_t to = page == 3 ? c.ids.size() : from + 10;
            for (size_t i = from; i < to && i < c.ids.size(); ++i)
                data.append(QJsonObject{{"id", c.ids[i]}, {"name", "row " + c.ids[i]}});
            pending.back().relay->getwealthGetsharinglistWithStatus(true,
                                                                   QJsonObject{{"result", 1}, {"errcode", 0}, {"data", data}});
            processEvents();
        }
        const auto top = table->indexPathForRowAtPoint(table->contentOffset());
        ASSERT_TRUE(top);
        auto* cell = table->cellForRowAtIndexPath(*top);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "row " + c.under);
        EXPECT_EQ(table->contentOffset().y() - table->rectForRow(*top).top(), c.rowAbove);
    }
}

TEST_F(PagedListBinderTest, AScreenLeftWithAPageOutStillEndsItsIndicatorAndLeaksNothing)
{
    make();
    int selected = 0;
    list->onSelect = [&](const QJsonObject&, const IndexPath&) { ++selected; };
    list->refresh();
    std::weak_ptr<ui::PagedListBinder<>> binder = list;
    std::weak_ptr<platform::ViewController> screen = owner;
    // The screen lets go of everything; the page in flight holds the binder and the screen.
    app().setRootViewController(std::make_shared<platform::ViewController>());
    list.reset();
    owner.reset();
    table = nullptr;
    ASSERT_FALSE(binder.expired());
    EXPECT_TRUE(hudVisible());
    answer(0, 10);
    EXPECT_FALSE(hudVisible());
    pending.clear();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(binder.expired());
    EXPECT_TRUE(screen.expired());
    EXPECT_EQ(selected, 0);
}

}  // namespace
