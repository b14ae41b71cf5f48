/*
 * Tracks the paging of a list without sending or drawing anything itself. refresh, reloadLoaded,
 * loadMore and reset return a PageOutcome saying what to send and which indicators to end; the
 * answer comes back through arrived or failed with its PageRequest. Each refresh or reset raises
 * m_generation, so that isCurrent can tell answers to superseded requests.
 */
#include "ui/PagedList.h"

#include <charconv>
#include <cmath>

namespace ui {

namespace {
QString decimal(long long n)
{
    // to_chars ignores the locale, and a 64-bit number needs at most 20 characters.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
}  // namespace

QString PageRequest::pageIndex() const { return decimal(page); }

QString PageRequest::pageSizeText() const { return decimal(pageSize); }

RequestFields PageRequest::fields() const
{
    RequestFields out = filter;
    if (paged) {
        out.insert(QStringLiteral("pageindex"), pageIndex());
        out.insert(QStringLiteral("pagesize"), pageSizeText());
    }
    return out;
}

// Gives an id the same text whether it comes as 12 or "12"; null, arrays and objects give a null
// string.
QString pagedIdText(const QJsonValue& value)
{
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        char buf[64];
        std::to_chars_result r;
        // Doubles hold whole numbers exactly up to 2^53, just above 9e15, so this cast loses
        // nothing. It also keeps 100000 from being written as "1e+05".
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9e15)
            r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
        else
            r = std::to_chars(buf, buf + sizeof buf, d);
        return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    if (value.isBool()) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

PagingState::PagingState(Settings settings) : m_settings(settings)
{
    if (m_settings.pageSize < 0) m_settings.pageSize = 0;
}

PageRequest PagingState::make(int page, bool loadMore) const
{
    PageRequest r;
    r.page = page;
    r.pageSize = m_settings.pageSize;
    r.filter = m_filter;
    r.generation = m_generation;
    r.loadMore = loadMore;
    r.paged = m_settings.pageSize > 0;
    return r;
}

PageOutcome PagingState::refresh() { return refresh(m_filter); }

PageOutcome PagingState::refresh(const RequestFields& filter)
{
    PageOutcome out;
    if (filter != m_filter) {
        // The rows on screen belong to the old filter until page 1 of the new one arrives; if it
        // never does, the next load-more asks for that page 1 rather than appending to them.
        m_filter = filter;
        m_page = 0;
        m_hasMore = true;
        out.noMoreData = false;
    }
    // Raised even for an unchanged filter, so an earlier refresh still out is dropped when it
    // answers.
    ++m_generation;
    m_refreshing = true;
    if (m_loadingMore) {
        // The load-more still out belongs to the superseded list: its footer ends now, and its
        // answer will be dropped.
        m_loadingMore = false;
        out.endLoadingMore = true;
    }
    out.send = make(1, false);
    return out;
}

PageOutcome PagingState::reloadLoaded()
{
    const int loaded = m_page;
    if (loaded <= 0 || m_settings.pageSize == 0) return refresh();
    PageOutcome out = refresh();
    // The request still asks for page 1; upTo marks how far the reload goes, so with 3 pages
    // loaded isCurrent accepts pages 1 to 3.
    out.send->upTo = loaded;
    return out;
}

bool PagingState::continuesReload(const PageRequest& request, int itemCount) const
{
    if (request.page >= request.upTo || itemCount == 0) return false;
    // A short page stops the reload early when it counts as the last: 12 items at a page size of
    // 20, for instance.
    return !(m_settings.moreOnlyWhenLastFull && itemCount < m_settings.pageSize);
}

PageOutcome PagingState::loadMore()
{
    PageOutcome out;
    if (m_loadingMore) return out;  // the one out ends the footer
    if (m_refreshing) {
        // Page 1 is on its way; the footer has nothing to wait for.
        out.endLoadingMore = true;
        return out;
    }
    // Page 0 means the current filter has no page yet, so the request goes out whatever m_hasMore
    // says.
    if (m_page > 0 && !m_hasMore) {
        out.endLoadingMore = true;
        out.noMoreData = true;
        return out;
    }
    m_loadingMore = true;
    out.send = make(m_page + 1, true);
    return out;
}

bool PagingState::isCurrent(const PageRequest& r) const
{
    if (r.generation != m_generation) return false;
    // With 2 pages loaded only page 3 fits, and only once, since arrived and failed clear
    // m_loadingMore.
    if (r.loadMore) return m_loadingMore && r.page == m_page + 1;
    // The pages asked again come one after the other in the same generation.
    if (r.upTo > 0) return m_refreshing && r.page >= 1 && r.page <= r.upTo;
    return m_refreshing && r.page == 1;
}

PageOutcome PagingState::reset(const RequestFields* filter)
{
    PageOutcome out;
    if (filter) m_filter = *filter;
    ++m_generation;
    // Read before the flags are cleared, so only indicators still running are told to end.
    out.endRefreshing = m_refreshing;
    out.endLoadingMore = m_loadingMore;
    m_refreshing = false;
    m_loadingMore = false;
    m_page = 0;
    m_hasMore = true;
    out.noMoreData = false;
    out.reloadTable = true;
    return out;
}

PageOutcome PagingState::arrived(const PageRequest& request, int itemCount)
{
    PageOutcome out;
    if (!isCurrent(request)) {
        out.superseded = true;
        return out;
    }
    if (request.loadMore) {
        m_loadingMore = false;
        out.endLoadingMore = true;
    } else {
        // Ends the whole refresh: after this, isCurrent rejects further pages of a reload in the
        // same generation.
        m_refreshing = false;
        out.endRefreshing = true;
    }
    out.pageArrived = true;
    m_page = request.page;
    // With a page size of 20, 12 items leave more to load unless moreOnlyWhenLastFull is set; an
    // empty page or an unpaged answer ends the list.
    if (!request.paged || itemCount == 0) m_hasMore = false;
    else m_hasMore = !(m_settings.moreOnlyWhenLastFull && itemCount < m_settings.pageSize);
    out.noMoreData = !m_hasMore;
    return out;
}

// Leaves m_page and m_hasMore alone, so after page 3 fails the next loadMore asks for page 3
// again.
PageOutcome PagingState::failed(const PageRequest& request, bool refused)
{
    PageOutcome out;
    if (!isCurrent(request)) {
        out.superseded = true;
        return out;
    }
    if (request.loadMore) {
        m_loadingMore = false;
        out.endLoadingMore = true;
    } else {
        m_refreshing = false;
        out.endRefreshing = true;
    }
    out.refused = refused;
    out.showNetworkError = !refused;
    return out;
}

}  // namespace ui
