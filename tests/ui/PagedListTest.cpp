// The paged-list rules, driven as a screen drives them: refreshes, filter switches, load-more,
// answers that arrive late, failures, and rows known by id.
#include "ui/PagedList.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using ui::PagedList;

namespace {

QJsonArray page(int firstId, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i) a.append(QJsonObject{{"sid", firstId + i}, {"name", QString("row %1").arg(firstId + i)}});
    return a;
}

std::vector<QString> ids(const PagedList& list)
{
    std::vector<QString> out;
    for (const auto& r : list.rows()) out.push_back(list.idOf(r));
    return out;
}

PagedList::Settings settings(bool onlyWhenFull)
{
    PagedList::Settings s;
    s.idKey = "sid";
    s.moreOnlyWhenLastFull = onlyWhenFull;
    return s;
}

TEST(PagedListTest, PagesReplaceAppendAndMoveOnOnlyWhenTheyArrive)
{
    struct Case {
        const char* name;
        bool onlyWhenFull;
        std::vector<int> pageSizes;  // the answer's row count for each request, -1: failure, -2: null data
        int rowsAfter;
        int pageAfter;
        bool moreAsked;              // whether the last loadMore() gave a request
        bool placeholder;
    };
    const std::vector<Case> cases = {
        {"two full pages and a short one", false, {10, 10, 4}, 24, 3, true, false},
        {"an empty later page keeps the rows", false, {10, 0}, 10, 2, true, false},
        {"an empty page 1 empties the list", false, {0}, 0, 1, true, true},
        {"null data on page 1 shows the placeholder", false, {-2}, 0, 1, true, true},
        {"a failed page is asked again", false, {10, -1, 10}, 20, 2, true, false},
        {"after a short page none is asked", true, {10, 4}, 14, 2, false, false},
        {"after a full page one is", true, {10, 10}, 20, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedList list(settings(c.onlyWhenFull));
        PagedList::Outcome last;
        int nextId = 1;
        std::vector<int> pagesAsked;
        for (size_t i = 0; i < c.pageSizes.size(); ++i) {
            const auto req = i == 0 ? std::optional(list.refresh("0")) : list.loadMore();
            ASSERT_TRUE(req.has_value());
            pagesAsked.push_back(req->page);
            const int n = c.pageSizes[i];
            if (n == -1) {
                last = list.pageFailed(*req);
                EXPECT_TRUE(last.showNetworkError);
            } else {
                last = list.pageArrived(*req, n == -2 ? std::nullopt : std::optional(page(nextId, n)));
                nextId += std::max(0, n);
            }
            EXPECT_TRUE(last.endRefreshing || last.endLoadingMore);
            EXPECT_FALSE(list.isRefreshing() || list.isLoadingMore());
        }
        EXPECT_EQ(list.rowCount(), c.rowsAfter);
        EXPECT_EQ(list.page(), c.pageAfter);
        EXPECT_EQ(last.showEmptyPlaceholder, c.placeholder);
        const auto more = list.loadMore();
        EXPECT_EQ(more.has_value(), c.moreAsked);
        if (more) {
            EXPECT_EQ(more->page, c.pageAfter + 1);
        }
        // A failed page is asked for again with the same number.
        if (std::find(c.pageSizes.begin(), c.pageSizes.end(), -1) != c.pageSizes.end()) {
            EXPECT_EQ(pagesAsked, std::vector<int>({1, 2, 2}));
        }
    }
}

TEST(PagedListTest, SupersededAnswersOnlyDismissTheIndicator)
{
    PagedList list(settings(false));
    auto first = list.refresh("1");
    ASSERT_TRUE(list.pageArrived(first, page(1, 10)).reloadTable);
    auto more = list.loadMore();
    ASSERT_TRUE(more);

    // The segment switches while page 2 of the old segment and page 1 of the new are out.
    list.clear();
    auto switched = list.refresh("0");
    EXPECT_EQ(switched.page, 1);
    EXPECT_EQ(switched.filter, "0");
    auto stale = list.pageArrived(*more, page(11, 10));
    EXPECT_TRUE(stale.superseded);
    EXPECT_TRUE(stale.dismissHud);
    EXPECT_FALSE(stale.reloadTable);
    EXPECT_EQ(list.rowCount(), 0);

    // A second refresh of the same filter supersedes the first too.
    auto again = list.refresh("0");
    EXPECT_TRUE(list.pageArrived(switched, page(100, 10)).superseded);
    EXPECT_TRUE(list.pageFailed(switched).superseded);
    EXPECT_TRUE(list.isRefreshing());
    auto applied = list.pageArrived(again, page(200, 3));
    EXPECT_FALSE(applied.superseded);
    EXPECT_TRUE(applied.endRefreshing);
    EXPECT_EQ(ids(list), (std::vector<QString>{"200", "201", "202"}));

    // The old answer arriving once more is still dropped.
    EXPECT_TRUE(list.pageArrived(first, page(1, 10)).superseded);
}

TEST(PagedListTest, OneRequestAtATimeAndRowsByTheirId)
{
    PagedList list(settings(false));
    auto r = list.refresh("");
    // No load-more while page 1 is out, nor a second while one is.
    EXPECT_FALSE(list.loadMore().has_value());
    list.pageArrived(r, page(1, 10));
    auto more = list.loadMore();
    ASSERT_TRUE(more);
    EXPECT_FALSE(list.loadMore().has_value());

    // A shifted page brings row 10 again: it shows once.
    QJsonArray shifted = page(10, 5);
    shifted.append(QString("not an object"));
    auto out = list.pageArrived(*more, shifted);
    EXPECT_EQ(out.addedRows, 4);
    EXPECT_EQ(list.rowCount(), 14);

    // A removal answered after the list moved still removes the right row.
    const QString swiped = list.idOf(list.rows()[3]);
    auto refresh = list.refresh("");
    QJsonArray reordered;
    for (int id : {9, 4, 2}) reordered.append(QJsonObject{{"sid", QString::number(id)}});
    list.pageArrived(refresh, reordered);
    EXPECT_EQ(list.indexOfId(swiped), 1);
    EXPECT_TRUE(list.removeId(swiped));
    EXPECT_EQ(ids(list), (std::vector<QString>{"9", "2"}));
    EXPECT_FALSE(list.removeId(swiped));
    EXPECT_EQ(PagedList::idText(QJsonValue(12.0)), "12");
    EXPECT_EQ(PagedList::idText(QJsonValue(2.5)), "2.5");
    EXPECT_EQ(PagedList::idText(QJsonValue()), "");
}

}  // namespace
