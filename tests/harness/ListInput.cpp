#include "harness/ListInput.h"

#include "harness/Ui.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "ui/PagedListBinder.h"

#include <gtest/gtest.h>

namespace qorvtest {

namespace {

// Nothing of the list is out and no spinner blocks the screen.
bool idle(const ui::PagedListBinderBase& list)
{
    return waitFor([&] {
        return !list.paging().isRefreshing() && !list.paging().isLoadingMore() &&
               platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
    });
}

// Answers what the failed page showed, as a person does: the alert's only button.
void answerAlerts()
{
    for (int guard = 0; guard < 3 && alertShown(); ++guard) tapAlertButtonAtIndex(0);
}

}  // namespace

std::string lastPageAsked(const devserver::DevServer& server, const std::string& path)
{
    std::string page;
    for (const auto& r : server.requests()) {
        if (r.path != path) continue;
        auto it = r.fields.find("pageindex");
        page = it == r.fields.end() ? std::string() : it->second;
    }
    return page;
}

void checkPagingByInput(const PagedListScreen& s)
{
    ASSERT_TRUE(s.list && s.server);
    const ui::PagedListBinderBase& list = *s.list;
    platform::TableView* table = list.table();
    ASSERT_TRUE(table && list.footer() && list.header());
    devserver::DevServer& server = *s.server;
    auto asked = [&] { return server.requestCount(s.path); };
    ASSERT_TRUE(idle(list));
    ASSERT_EQ(list.paging().page(), 1);

    // The keys move the list's current row: the first Down puts it on the first row in view, the
    // next on the row after (a page may already show the last row, which asks for more).
    key(Qt::Key_Down);
    ASSERT_TRUE(table->currentRow().has_value());
    const platform::IndexPath first = *table->currentRow();
    EXPECT_TRUE(table->hasFocus());
    key(Qt::Key_Down);
    EXPECT_NE(table->currentRow(), first);
    key(Qt::Key_Up);
    EXPECT_EQ(table->currentRow(), first);

    // A failed next page is asked for again at the next turn.
    if (s.failedPage) {
        SCOPED_TRACE("a failed page 2");
        server.setFault(s.path, *s.failedPage);
        const int before = asked();
        ASSERT_TRUE(wheel(table, 100));
        ASSERT_TRUE(waitFor([&] { return asked() > before; }));
        ASSERT_TRUE(idle(list));
        EXPECT_EQ(lastPageAsked(server, s.path), "2");
        EXPECT_EQ(list.paging().page(), 1);
        EXPECT_FALSE(list.footer()->isRefreshing());
        answerAlerts();
        server.setFault(s.path, devserver::Fault{});
    }

    // Turned on to the end, page after page until there is no more.
    for (int guard = 0; guard < 12 && !list.footer()->hasNoMoreData(); ++guard) {
        const int page = list.paging().page();
        SCOPED_TRACE("turning on past page " + std::to_string(page));
        const int before = asked();
        ASSERT_TRUE(wheel(table, 100));
        ASSERT_TRUE(waitFor([&] { return asked() > before; }));
        ASSERT_TRUE(idle(list));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(asked(), before + 1);
        EXPECT_EQ(lastPageAsked(server, s.path), std::to_string(page + 1));
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
    }
    EXPECT_GE(list.paging().page(), 2);
    ASSERT_TRUE(list.footer()->hasNoMoreData());
    EXPECT_EQ(list.footer()->statusText(), s.noMoreText);
    const int all = asked();
    wheel(table, 20);
    key(Qt::Key_End);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(asked(), all);

    // One turn back up to the top, however far on, stops there: the pages loaded stay.
    const int pages = list.paging().page();
    ASSERT_TRUE(wheel(table, -(int(table->contentOffset().y() / platform::ScrollView::kWheelStep) + 6)));
    EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
    EXPECT_FALSE(list.header()->isRefreshing());
    EXPECT_EQ(list.paging().page(), pages);
    EXPECT_TRUE(list.footer()->hasNoMoreData());
    // A new turn there pulls and loads page 1 again.
    ASSERT_TRUE(wheel(table, -6));
    ASSERT_TRUE(waitFor([&] { return asked() > all; }));
    ASSERT_TRUE(idle(list));
    EXPECT_EQ(lastPageAsked(server, s.path), "1");
    EXPECT_EQ(list.paging().page(), 1);
    EXPECT_FALSE(list.header()->isRefreshing());
    EXPECT_FALSE(list.footer()->hasNoMoreData());
}

}  // namespace qorvtest
