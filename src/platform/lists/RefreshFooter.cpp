/*
 * Sets up the shared refresh strip for the lower end of a list, reusing the footer a scroll view
 * already has when one is added again. Running out of data is passed down as the exhausted state,
 * which keeps pulls and wheel steps from asking.
 */
#include "platform/lists/RefreshFooter.h"

#include "platform/lists/ScrollView.h"

namespace platform {

RefreshFooter::RefreshFooter(ScrollView* scrollView) : RefreshView(scrollView, false)
{
    setObjectName(QStringLiteral("refreshFooter"));
    setPullToRefreshText(QStringLiteral("上拉可以加载更多数据了"));
    setReleaseToRefreshText(QStringLiteral("松开马上加载更多数据了"));
    setRefreshingText(QStringLiteral("正在帮你加载中..."));
    m_noMoreText = QStringLiteral("没有更多数据了");
    reposition();
}

void RefreshFooter::setNoMoreData(bool noMoreData)
{
    // Ended first, because setExhausted leaves a running refresh as it is, with its inset and
    // spinner.
    if (noMoreData && isRefreshing()) endRefreshing();
    setExhausted(noMoreData, m_noMoreText);
}

void RefreshFooter::setNoMoreDataText(const QString& text)
{
    m_noMoreText = text;
    if (isExhausted()) setExhausted(true, text);
}

RefreshFooter* RefreshFooter::add(ScrollView* scrollView, std::function<void()> action)
{
    if (!scrollView) return nullptr;
    RefreshFooter* f = of(scrollView);
    if (!f) f = new RefreshFooter(scrollView);
    f->setAction(std::move(action));
    return f;
}

RefreshFooter* RefreshFooter::of(const ScrollView* scrollView)
{
    // Direct children only, so the footer of a list nested in the content is not taken for this
    // one.
    return scrollView ? scrollView->findChild<RefreshFooter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace platform
