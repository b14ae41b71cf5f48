#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <vector>

namespace clients {

// The client book's page bookkeeping, without widgets: which page to ask for, whether
// an answer still counts, what it does to the rows, and which indicators it ends. The screen sends
// the requests and shows the outcome.
//
// Every request carries the page and the filter (or segment) it was made for, and the refresh it
// belongs to. An answer to a request that a newer refresh, filter change or segment switch has
// superseded only dismisses the progress indicator. Page 1 replaces the rows (an empty or missing
// list leaves none, and the empty-list placeholder shows); later pages append. The page number
// moves on only when a page arrived, so a failed page is asked for again. Rows are known by their
// record's id.
class ClientPager {
public:
    struct Settings {
        int pageSize = 10;
        // Ask for a further page only when the last one was full; otherwise every load-more asks.
        bool moreOnlyWhenLastFull = false;
        // The key of a record's id ("sid", "cid", ...).
        QString idKey = QStringLiteral("id");
    };

    struct Request {
        int page = 1;
        QString filter;
        quint64 generation = 0;
        bool loadMore = false;
    };

    // What the screen does after an answer or a failure.
    struct Outcome {
        bool superseded = false;      // dropped: only dismiss the progress indicator
        bool dismissHud = true;
        bool endRefreshing = false;   // the pull-to-refresh header stops
        bool endLoadingMore = false;  // the load-more footer stops
        bool reloadTable = false;
        bool showEmptyPlaceholder = false;
        bool showNetworkError = false;
        int addedRows = 0;
    };

    ClientPager();
    explicit ClientPager(Settings settings);

    // Page 1 for a filter (a pull-to-refresh, a filter change, a segment switch). Supersedes every
    // request still out.
    Request refresh(const QString& filter);
    Request refresh() { return refresh(m_filter); }
    // The next page, or nothing: while a refresh or another load-more is out, or when the last
    // page was short and the list asks only after full pages. With nothing, the footer ends.
    std::optional<Request> loadMore();

    // A page arrived; `items` is the answer's list, or nothing when "data" (or its list) is null
    // or not a list.
    Outcome pageArrived(const Request& request, const std::optional<QJsonArray>& items);
    // The exchange failed or the server refused the page.
    Outcome pageFailed(const Request& request);

    // Empties the rows for a new filter before its first page (a segment switch).
    void clear();

    const std::vector<QJsonObject>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // The page last arrived (0 before any).
    int page() const { return m_page; }
    QString filter() const { return m_filter; }
    bool isRefreshing() const { return m_refreshing; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    bool isCurrent(const Request& request) const;

    // Rows by their record's id (text of a number or a string).
    static QString idText(const QJsonValue& value);
    QString idOf(const QJsonObject& row) const { return idText(row.value(m_settings.idKey)); }
    int indexOfId(const QString& id) const;
    const QJsonObject* rowWithId(const QString& id) const;
    bool removeId(const QString& id);
    bool replaceRow(const QString& id, const QJsonObject& row);

private:
    Settings m_settings;
    std::vector<QJsonObject> m_rows;
    QString m_filter;
    quint64 m_generation = 0;
    int m_page = 0;
    bool m_refreshing = false;
    bool m_loadingMore = false;
    bool m_hasMore = true;
};

}  // namespace clients
