#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace ui {

// Request fields, key to text value (the same shape as api::HttpClient::Fields).
using RequestFields = QMap<QString, QString>;

// One page asked of the server: which page, under which filter, for which generation of the
// list. The answer is handed back with the request it answers, so it is never guessed from a
// shared callback.
struct PageRequest {
    int page = 1;
    int pageSize = 10;
    RequestFields filter;
    quint64 generation = 0;
    // Started by the load-more footer (else by a refresh, a filter change or a segment switch).
    bool loadMore = false;
    // Whether "pageindex" and "pagesize" go with the request (a list loaded whole has none).
    bool paged = true;
    // Part of asking again for the pages already loaded (reloadLoaded): pages 1 to upTo, one after
    // the other, whose rows replace the list's at once when the last has come. 0: a plain page.
    int upTo = 0;

    // What to send: the filter, then "pageindex" and "pagesize" over it.
    RequestFields fields() const;
    QString pageIndex() const;
    QString pageSizeText() const;
    // One field of the filter ("" when absent).
    QString field(const QString& key) const { return filter.value(key); }
};

// What the screen (or the binder) does after a step of the list. Every step answers with one,
// so the indicators are ended in one place whatever happened.
struct PageOutcome {
    // Ask the server for this page (refresh(), loadMore()).
    std::optional<PageRequest> send;
    // The answer was for a request that a newer refresh, filter change, segment switch or clear
    // superseded: it is dropped (its own progress indicator still ends).
    bool superseded = false;
    bool endRefreshing = false;
    bool endLoadingMore = false;
    // The load-more footer shows "no more data" (paging ended) or goes back to pulling.
    std::optional<bool> noMoreData;
    // Page 1 replaced the rows: reload the table.
    bool reloadTable = false;
    // A later page appended rows [appendedFrom, appendedFrom + appendedCount).
    int appendedFrom = 0;
    int appendedCount = 0;
    bool showEmptyPlaceholder = false;
    bool showNetworkError = false;
    // A failed page left rows already loaded in place: the failure is told without covering them.
    bool keptRows = false;
    // The server answered but refused the page ("result" or "errcode" said no).
    bool refused = false;
    // A page arrived and was taken (rows replaced or appended).
    bool pageArrived = false;
};

// The page bookkeeping every paged list shares, without widgets and without rows: which page to
// ask for, whether an answer still counts, and which indicators each step ends.
//
// - Every request carries its page, its filter and the generation it belongs to; refresh(),
//   a filter change and clear() start a new generation, so an answer of an older one only
//   dismisses the progress indicator: rows never land twice or under the wrong filter.
// - Page 1 replaces the rows (also when it is empty or "data" is null); later pages append.
// - The page number moves on only when a page arrived, so a failed page is asked for again.
// - The refresh and load-more indicators end on every outcome, failures included, and a refresh
//   that supersedes a running load-more ends the footer at once.
// - A later page that comes back empty ends the paging (the footer says "no more data"); with
//   moreOnlyWhenLastFull a short page does too. A refresh starts paging again.
class PagingState {
public:
    struct Settings {
        // Rows a page; 0 for a list loaded whole in one request (no "pageindex"/"pagesize").
        int pageSize = 10;
        // Paging also ends after a page shorter than pageSize.
        bool moreOnlyWhenLastFull = false;
        // A first page with no rows keeps the rows shown (the empty-list placeholder covers them)
        // instead of emptying the list.
        bool keepRowsWhenFirstPageEmpty = false;
    };

    PagingState() = default;
    explicit PagingState(Settings settings);

    // Page 1 under the current filter, or under a new one (a filter change, a segment switch).
    // Supersedes everything still out.
    PageOutcome refresh();
    PageOutcome refresh(const RequestFields& filter);
    // The pages loaded so far, asked again under the current filter (page 1 first): the rows stay
    // as they are until the last of them has come, then are replaced all at once, so a list read
    // far down stays as long and where it was. Supersedes everything still out; with no page
    // loaded yet, a refresh.
    PageOutcome reloadLoaded();
    // The next page, or why not: a refresh or another load-more is out (the footer ends; what is
    // out will answer), or paging has ended (the footer shows "no more data"). Before any page has
    // arrived it asks for page 1.
    PageOutcome loadMore();

    // The current filter and its fields.
    const RequestFields& filter() const { return m_filter; }

    bool isCurrent(const PageRequest& request) const;
    // Whether a page asked again (reloadLoaded) that brought `itemCount` records is followed by
    // the next: it is not the last loaded, and paging would go on after it.
    bool continuesReload(const PageRequest& request, int itemCount) const;
    int page() const { return m_page; }
    bool isRefreshing() const { return m_refreshing; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    quint64 generation() const { return m_generation; }
    const Settings& settings() const { return m_settings; }

protected:
    // Supersedes everything out and forgets the pages; the outcome ends what was running.
    PageOutcome reset(const RequestFields* filter);
    // The bookkeeping of an arrived page: which indicators end, where the page number goes.
    // itemCount: the answer's list length (its elements whatever they are). superseded: drop.
    PageOutcome arrived(const PageRequest& request, int itemCount);
    PageOutcome failed(const PageRequest& request, bool refused);

private:
    PageRequest make(int page, bool loadMore) const;

    Settings m_settings;
    RequestFields m_filter;
    quint64 m_generation = 0;
    int m_page = 0;
    bool m_refreshing = false;
    bool m_loadingMore = false;
    bool m_hasMore = true;
};

// A paged list of rows of type Row, each parsed once from its JSON record when its page arrives
// (a record that does not parse is skipped) and known by its id. QJsonObject rows need no parser.
template <class Row = QJsonObject>
class PagedList : public PagingState {
public:
    struct Settings : PagingState::Settings {
        // The record key of a row's id, for QJsonObject rows ("sid", "cid"...).
        QString idKey = QStringLiteral("id");
        // Row from record; nothing skips the record. Required unless Row is QJsonObject.
        std::function<std::optional<Row>(const QJsonObject&)> parse;
        // A row's id; rows with an empty id are never treated as repeats.
        std::function<QString(const Row&)> idOf;
    };

    PagedList() : PagedList(Settings{}) {}
    explicit PagedList(Settings settings) : PagingState(settings), m_settings(std::move(settings))
    {
        if constexpr (std::is_same_v<Row, QJsonObject>) {
            if (!m_settings.parse) m_settings.parse = [](const QJsonObject& o) { return std::optional<QJsonObject>(o); };
            if (!m_settings.idOf)
                m_settings.idOf = [key = m_settings.idKey](const QJsonObject& o) { return idText(o.value(key)); };
        }
    }

    // Empties the rows and supersedes everything out (a segment switch shows an empty list before
    // its first page). The next load-more asks for page 1 of the new filter.
    PageOutcome clear()
    {
        m_rows.clear();
        return reset(nullptr);
    }
    PageOutcome clear(const RequestFields& filter)
    {
        m_rows.clear();
        return reset(&filter);
    }

    // Rows kept from an earlier load of `filter` (a segment chosen again) take the place of the
    // ones shown, and everything out is superseded; page 1 is asked again as after a clear.
    PageOutcome clear(const RequestFields& filter, std::vector<Row> kept)
    {
        PageOutcome out = reset(&filter);
        m_rows = std::move(kept);
        return out;
    }

    // A page arrived for `request`. items: the answer's list, or nothing when the answer had none
    // ("data" null, missing or not a list) — page 1 then empties the list.
    PageOutcome pageArrived(const PageRequest& request, const std::optional<QJsonArray>& fresh)
    {
        std::optional<QJsonArray> items = fresh;
        if (request.upTo > 0 && isCurrent(request)) {
            // A page of the loaded ones asked again: held until the last has come.
            if (request.page <= 1) m_held = QJsonArray();
            const int count = fresh ? int(fresh->size()) : 0;
            if (continuesReload(request, count)) {
                if (fresh)
                    for (const QJsonValue& v : *fresh) m_held.append(v);
                PageOutcome out;
                PageRequest next = request;
                ++next.page;
                out.send = next;
                return out;
            }
            QJsonArray all = std::exchange(m_held, QJsonArray());
            if (fresh)
                for (const QJsonValue& v : *fresh) all.append(v);
            items = all;
        }
        PageOutcome out = arrived(request, fresh ? int(fresh->size()) : 0);
        if (out.superseded) return out;
        const bool replaces = request.page <= 1 || request.upTo > 0;
        if (replaces && m_settings.keepRowsWhenFirstPageEmpty && !hasParsableRow(items)) {
            out.showEmptyPlaceholder = true;
            return out;
        }
        if (replaces) {
            m_rows.clear();
            out.reloadTable = true;
        }
        const int before = rowCount();
        std::unordered_set<QString> seen;
        if (!out.reloadTable)
            for (const Row& row : m_rows) seen.insert(idOf(row));
        if (items) {
            for (const QJsonValue& v : *items) {
                if (!v.isObject() || !m_settings.parse) continue;
                std::optional<Row> row = m_settings.parse(v.toObject());
                if (!row) continue;
                // A row that a shifted page brings again is not shown twice.
                const QString id = idOf(*row);
                if (!id.isEmpty() && !seen.insert(id).second) continue;
                m_rows.push_back(std::move(*row));
            }
        }
        if (!out.reloadTable) {
            out.appendedFrom = before;
            out.appendedCount = rowCount() - before;
        }
        out.showEmptyPlaceholder = m_rows.empty();
        return out;
    }
    // The exchange failed: nothing changes but the indicators; the same page is asked again.
    PageOutcome pageFailed(const PageRequest& request) { return withPlaceholder(failed(request, false)); }
    // The server answered but refused the page.
    PageOutcome pageRefused(const PageRequest& request) { return withPlaceholder(failed(request, true)); }

    const std::vector<Row>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    const Row* rowAt(int index) const
    {
        return index >= 0 && index < rowCount() ? &m_rows[size_t(index)] : nullptr;
    }

    QString idOf(const Row& row) const { return m_settings.idOf ? m_settings.idOf(row) : QString(); }
    int indexOfId(const QString& id) const
    {
        if (id.isEmpty()) return -1;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (idOf(m_rows[i]) == id) return int(i);
        return -1;
    }
    const Row* rowWithId(const QString& id) const { return rowAt(indexOfId(id)); }
    bool removeId(const QString& id)
    {
        const int i = indexOfId(id);
        if (i < 0) return false;
        m_rows.erase(m_rows.begin() + i);
        return true;
    }
    bool replaceRow(const QString& id, Row row)
    {
        const int i = indexOfId(id);
        if (i < 0) return false;
        m_rows[size_t(i)] = std::move(row);
        return true;
    }

    // The text of a record id: a string as it is, a number in its shortest decimal form.
    static QString idText(const QJsonValue& value);

private:
    bool hasParsableRow(const std::optional<QJsonArray>& items) const
    {
        if (!items || !m_settings.parse) return false;
        for (const QJsonValue& v : *items)
            if (v.isObject() && m_settings.parse(v.toObject())) return true;
        return false;
    }
    PageOutcome withPlaceholder(PageOutcome out) const
    {
        if (out.superseded) return out;
        out.showEmptyPlaceholder = false;
        // The network-error placeholder covers the whole list: it shows only where nothing was
        // loaded; rows the broker is reading stay, at their place.
        if (!m_rows.empty() && out.showNetworkError) {
            out.showNetworkError = false;
            out.keptRows = true;
        }
        return out;
    }

    Settings m_settings;
    std::vector<Row> m_rows;
    // The records of the pages asked again so far (reloadLoaded), until the last has come.
    QJsonArray m_held;
};

QString pagedIdText(const QJsonValue& value);

template <class Row>
QString PagedList<Row>::idText(const QJsonValue& value)
{
    return pagedIdText(value);
}

}  // namespace ui
