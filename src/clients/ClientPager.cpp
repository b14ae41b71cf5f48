/*
 * Keeps the rows of a paged list and decides which answers may change them. refresh() and
 * loadMore() hand out requests and raise a flag; pageArrived() or pageFailed() takes the request
 * back, checks it with isCurrent() and lowers the flag. Each request should therefore end in one
 * of those two calls, or loadMore() goes on returning nothing until the next refresh.
 */
#include "clients/ClientPager.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace clients {

ClientPager::ClientPager() : ClientPager(Settings{}) {}

ClientPager::ClientPager(Settings settings) : m_settings(std::move(settings))
{
    // With a size of 0 even an empty page would count as full, and m_hasMore could never turn
    // false.
    if (m_settings.pageSize < 1) m_settings.pageSize = 1;
}

QString ClientPager::idText(const QJsonValue& value)
{
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        char buf[64];
        std::to_chars_result r;
        // Whole numbers go through an integer because the shortest form of a double may use an
        // exponent: 1000000 would become "1e+06" and not match the same id sent as text. The bound
        // keeps the cast in range.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9e15)
            r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
        else
            r = std::to_chars(buf, buf + sizeof buf, d);
        return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    if (value.isBool()) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

ClientPager::Request ClientPager::refresh(const QString& filter)
{
    m_filter = filter;
    // Outdates earlier requests even when the filter is the same. Rows and page number stay until
    // page 1 arrives.
    ++m_generation;
    m_refreshing = true;
    // A load-more still out belongs to the superseded list.
    m_loadingMore = false;
    return Request{1, filter, m_generation, false};
}

std::optional<ClientPager::Request> ClientPager::loadMore()
{
    if (m_refreshing || m_loadingMore) return std::nullopt;
    if (m_settings.moreOnlyWhenLastFull && !m_hasMore) return std::nullopt;
    m_loadingMore = true;
    return Request{m_page + 1, m_filter, m_generation, true};
}

bool ClientPager::isCurrent(const Request& r) const
{
    if (r.generation != m_generation || r.filter != m_filter) return false;
    // The flag also rejects a second answer to the same request, since the first one lowered it.
    return r.loadMore ? m_loadingMore && r.page == m_page + 1 : m_refreshing;
}

// Leaves the filter, the generation and the flags alone; refresh() sets those and is meant to
// follow.
void ClientPager::clear()
{
    m_rows.clear();
    m_page = 0;
    m_hasMore = true;
}

ClientPager::Outcome ClientPager::pageArrived(const Request& request, const std::optional<QJsonArray>& items)
{
    Outcome out;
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
        // Page 1 replaces, also with nothing.
        m_rows.clear();
    }
    int count = 0;
    std::unordered_set<QString> ids;
    for (const QJsonObject& row : m_rows) ids.insert(idOf(row));
    if (items) {
        for (const QJsonValue& v : *items) {
            // Counts what the server sent, not what was added: ten entries with two repeats add
            // eight rows but still make a full page of ten.
            ++count;
            if (!v.isObject()) continue;
            const QJsonObject row = v.toObject();
            const QString id = idOf(row);
            // A row that a shifted page brings again is not shown twice.
            if (!id.isEmpty() && !ids.insert(id).second) continue;
            m_rows.push_back(row);
            ++out.addedRows;
        }
    }
    m_page = request.page;
    m_hasMore = count >= m_settings.pageSize;
    out.reloadTable = true;
    out.showEmptyPlaceholder = m_rows.empty();
    return out;
}

ClientPager::Outcome ClientPager::pageFailed(const Request& request)
{
    Outcome out;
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
    out.showNetworkError = true;
    out.showEmptyPlaceholder = false;
    return out;
}

int ClientPager::indexOfId(const QString& id) const
{
    // An empty id would otherwise match the first row that has none.
    if (id.isEmpty()) return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (idOf(m_rows[i]) == id) return int(i);
    return -1;
}

const QJsonObject* ClientPager::rowWithId(const QString& id) const
{
    const int i = indexOfId(id);
    // Points into m_rows, so it holds only until the rows next change.
    return i < 0 ? nullptr : &m_rows[i];
}

bool ClientPager::removeId(const QString& id)
{
    const int i = indexOfId(id);
    if (i < 0) return false;
    m_rows.erase(m_rows.begin() + i);
    return true;
}

bool ClientPager::replaceRow(const QString& id, const QJsonObject& row)
{
    const int i = indexOfId(id);
    if (i < 0) return false;
    m_rows[i] = row;
    return true;
}

}  // namespace clients
