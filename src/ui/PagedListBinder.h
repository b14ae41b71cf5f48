#pragma once

#include "platform/views/ProgressHUD.h"

// A list screen is its request, its cells and its texts; this binder does the rest. It owns the
// page bookkeeping (PagedList), sends each page and matches its answer to the request that asked,
// and drives the table, the pull-to-refresh header, the load-more footer (with its "no more data"
// state), the empty-list and network-error placeholders and the progress indicator.
//
// Usage, in a screen's viewDidLoad (the screen keeps the binder in a std::shared_ptr member):
//
//     ui::PagedListOptions o;
//     o.path = QStringLiteral("wealth/getsharinglist");   // sent by the generic request
//     o.idKey = QStringLiteral("sid");                      // rows are known by this id
//     o.emptyText = QStringLiteral("暂无分享");
//     o.rowHeight = 80;
//     o.refreshDateKey = QStringLiteral("table");           // empty: no pull-to-refresh header
//     m_list = ui::PagedListBinder<>::create(weakAs<ShareListVC>(), m_table, o);
//     m_list->setCell<ShareCell>(QStringLiteral("ShareCell"),
//         [](ShareCell& cell, const QJsonObject& row, const platform::IndexPath&) { cell.fill(row); });
//     m_list->onSelect = [this](const QJsonObject& row, const platform::IndexPath&) { open(row); };
//     m_list->refresh({{QStringLiteral("status"), QStringLiteral("1")}});   // the filter fields
//
// "pageindex" and "pagesize" are added to the filter by the binder. A segment switch is
// refresh(newFilter) (optionally with its own progress text); clear(filter) empties the list first.
// Rows may be typed: PagedListBinder<MyRow> with rowSettings.parse (record -> row, once per page)
// and rowSettings.idOf. A request method with a delegate callback works too: set `send` and call
// the method on the client it is given (its answer is routed back to this request whatever
// callback it comes through).
//
// Hooks are called only while the owner (the screen) lives, so they may capture `this`. A page in
// flight holds the owner and the binder until its answer has been handled, as every request does.
// Appending a page inserts rows: the cells on screen are neither rebuilt nor refilled.

#include "api/HttpClient.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/TableView.h"
#include "ui/NoResurceView.h"
#include "ui/PagedList.h"
#include "ui/wifiView.h"

#include <QPointer>

#include <algorithm>
#include <utility>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// The alert a refused answer shows: "提示" with the server's message and "确定". An expired sign-in
// refuses every request a screen sends; the alert already up says it, and the broker is told once.
void showRefusal(const QString& message);

struct PagedListOptions {
    // The generic request's path. Leave empty when `send` calls a request method instead.
    QString path;

    // Paging: rows a page (0: the whole list in one request, without "pageindex"/"pagesize"),
    // and whether a short page also ends the paging (an empty one always does).
    int pageSize = 10;
    bool moreOnlyWhenLastFull = false;
    // A first page with no rows leaves the table as it was, under the empty-list placeholder.
    bool keepRowsWhenFirstPageEmpty = false;
    // The record key of a row's id (QJsonObject rows).
    QString idKey = QStringLiteral("id");

    // How an answer is judged. Refused answers leave the rows and may show the server's message.
    enum class Check { None, Result, ResultAndErrcode };
    Check check = Check::ResultAndErrcode;
    // Judges each answer instead of `check` (the answer is nothing when the body was no JSON
    // object): rows, refused (the server's message) or failed like a failed exchange.
    enum class Verdict { Rows, Refused, Failed };
    std::function<Verdict(const api::Answer& answer)> judge;
    bool alertWhenRefused = true;   // "提示" with the answer's "message" and "确定"
    bool alertWhenUnreadable = true;  // also for a body that is no JSON object (an empty message)
    // A body that is no JSON object is taken as a failed page, shown by the network-error
    // placeholder alone: there is no message to show, and the exchange itself did not fail.
    bool unreadableShowsNetworkError = false;
    bool alertWhenFailed = false;   // "提示" / "网络错误,请稍后重试" / "确定"
    // The answer's rows; by default "data" when it is a list (anything else: no rows).
    std::function<std::optional<QJsonArray>(const QJsonObject& answer)> rowsOf;

    // Progress texts; a null text shows no progress indicator for that kind of request.
    QString refreshHud = QStringLiteral("请稍候...");
    QString loadMoreHud = QStringLiteral("请稍候...");

    // The pull-to-refresh header, with its last-refresh key; an empty key: no header.
    QString refreshDateKey;
    struct RefreshTexts {
        QString pull, release, refreshing;  // empty: the header's or footer's own
    };
    RefreshTexts headerTexts;
    // The load-more footer (never on a list loaded whole).
    bool loadMoreFooter = true;
    RefreshTexts footerTexts;
    QString noMoreDataText;  // empty: the footer's own
    // Ask for the next page, beside the footer, when a scroll of the list comes to rest with its
    // end in view: a drag let go there, a fling or a bounce settling, a wheel turn, a key. Once a
    // scroll: a page already asked for in it (the footer's) is not asked again.
    bool loadMoreAtScrollEnd = false;

    // The empty-list placeholder's text (empty: no placeholder) and the network-error placeholder.
    QString emptyText;
    bool networkPlaceholder = true;

    // Table geometry. Each row in a section of its own (cards spaced by section headers) or one
    // section holding them all.
    qreal rowHeight = 44;
    qreal sectionHeaderHeight = -1;
    qreal sectionFooterHeight = -1;
    bool sectionPerRow = false;
    bool deselectOnTap = true;
};

// The widget side, shared by every row type.
class PagedListBinderBase : public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public wifiBtnDelegate,
                            public std::enable_shared_from_this<PagedListBinderBase> {
public:
    ~PagedListBinderBase() override;

    // Page 1 again, under the current filter or a new one; a progress text other than the
    // options' refreshHud may be given (a filter switch's own).
    void refresh();
    void refresh(const RequestFields& filter, std::optional<QString> hud = std::nullopt);
    // After an act or on coming back: the pages loaded so far asked again under this filter, their
    // rows replacing the list's at once when the last has come, the records in view kept under the
    // pixels they lay under (a record the act took off the list leaves its place to the rows after
    // it; a list at its top stays at its top, showing what came above) (a new filter, or nothing
    // loaded yet: page 1, as refresh does). A null progress text: none.
    void reloadLoaded(const RequestFields& filter, std::optional<QString> hud = std::nullopt);
    // The next page (as the footer asks).
    void loadMore();
    // Empties the list now (also the table) and supersedes whatever is out.
    void clear();
    void clear(const RequestFields& filter);

    // Where a request method is used instead of the generic request: call it on the client
    // given, with the request's page, size and filter fields.
    std::function<void(const PageRequest&, api::HttpClient&)> send;
    // After every answer the list took (current, not superseded), with the whole answer (or
    // nothing when the body was no JSON object).
    std::function<void(const PageRequest&, const api::Answer&)> onPage;
    // After every step, for what the options do not cover.
    std::function<void(const PageRequest&, const PageOutcome&)> onOutcome;

    platform::TableView* table() const { return m_table; }
    platform::RefreshHeader* header() const { return m_header; }
    platform::RefreshFooter* footer() const { return m_footer; }
    NoResurceView* emptyView() const { return m_empty; }
    wifiView* networkErrorView() const { return m_wifi; }
    const PagedListOptions& options() const { return m_options; }
    virtual const PagingState& paging() const = 0;
    // The id of the record the row at a path shows ("" when none, or the record has none), and
    // the path of the row that shows a record.
    virtual QString recordIdAt(const platform::IndexPath& path) const = 0;
    virtual std::optional<platform::IndexPath> pathOfRecord(const QString& id) const = 0;
    // Cells handed out by cellForRowAtIndexPath so far: only rows that come into view cost one.
    int configuredCells() const { return m_configured; }

    // Table
    int numberOfSectionsInTableView(platform::TableView&) override;
    int numberOfRowsInSection(platform::TableView&, int section) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return m_options.sectionHeaderHeight; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return m_options.sectionFooterHeight; }
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void wifiBtnDelegateResult() override;

protected:
    PagedListBinderBase(std::weak_ptr<void> owner, platform::TableView* table, PagedListOptions options);
    // Builds the header, footer and placeholders and takes the table; after construction.
    void attach();

    virtual PagingState& pagingState() = 0;
    virtual PageOutcome arrive(const PageRequest& request, const std::optional<QJsonArray>& items) = 0;
    virtual PageOutcome fail(const PageRequest& request, bool refused) = 0;
    virtual PageOutcome reset(const RequestFields* filter) = 0;
    virtual int rowCount() const = 0;
    virtual int rowIndex(const platform::IndexPath& path) const;
    // Sectioned lists: the rows were replaced (regroup them before the table reloads), and rows
    // [from, from + count) were appended (insert them, returning true; false: one section's rows).
    virtual void rowsReplaced() {}
    virtual bool insertAppended(int /*from*/, int /*count*/) { return false; }
    bool ownerAlive() const { return !m_owner.expired(); }
    // Puts a step taken outside a request (a clear) on the table.
    void show(const PageOutcome& out) { apply(PageRequest{}, out); }
    void countConfigured() { ++m_configured; }

    PagedListOptions m_options;

private:
    // A record shown and how far below the list's top edge its row began.
    struct Anchor {
        QString id;
        qreal y = 0;
    };
    // The records in view, top first (none at the list's top).
    std::vector<Anchor> recordsInView() const;
    // Scrolls so that the first of them still listed lies where it lay.
    void keepRecordsInView(const std::vector<Anchor>& anchors);
    void start(const PageOutcome& step, const QString& hud);
    void exchange(const PageRequest& request, platform::ProgressHUD::Ticket hud);
    void answered(const PageRequest& request, platform::ProgressHUD::Ticket hud, bool ok, const api::Answer& answer);
    void apply(const PageRequest& request, const PageOutcome& out);
    void loadMoreFromFooter();
    void loadMoreAtEnd(const platform::ScrollView& scrollView);

    std::weak_ptr<void> m_owner;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
    QPointer<NoResurceView> m_empty;
    QPointer<wifiView> m_wifi;
    int m_configured = 0;
    // A next page was asked for during the scroll under way.
    bool m_askedThisScroll = false;
    // The records in view when the pages asked again last arrived.
    std::vector<Anchor> m_anchors;
};

template <class Row = QJsonObject>
class PagedListBinder final : public PagedListBinderBase {
public:
    using RowSettings = typename PagedList<Row>::Settings;
    template <class Cell>
    using Configure = std::function<void(Cell&, const Row&, const platform::IndexPath&)>;

    // owner: the screen (its hooks run only while it lives); table: the screen's table, which the
    // binder fills and answers for from now on.
    static std::shared_ptr<PagedListBinder> create(std::weak_ptr<void> owner, platform::TableView* table,
                                                   PagedListOptions options, RowSettings rowSettings = {})
    {
        std::shared_ptr<PagedListBinder> binder(
            new PagedListBinder(std::move(owner), table, std::move(options), std::move(rowSettings)));
        binder->attach();
        return binder;
    }

    // A kind of cell: registered with the table once, here, and filled by `configure`. With several
    // kinds, `cellFor` picks the identifier of each row (else the first kind serves every row).
    template <class Cell>
    void setCell(const QString& identifier, Configure<Cell> configure)
    {
        if (auto* t = table()) t->template registerCell<Cell>(identifier);
        m_kinds.push_back(Kind{identifier, [configure = std::move(configure), identifier](
                                                platform::TableView& t, const Row& row,
                                                const platform::IndexPath& path) -> platform::TableViewCell* {
                                   Cell* cell = t.template dequeue<Cell>(identifier);
                                   if (cell && configure) configure(*cell, row, path);
                                   return cell;
                               }});
    }
    // Rows in sections: rows of one key share a section; sections follow `before` (a key that
    // sorts first shows first; none: the order the keys first came in); rows keep their order
    // within a section, and a later page adds its rows to the sections already shown. `header`
    // makes a section's header view (the table owns it).
    struct Sections {
        std::function<QString(const Row&)> keyOf;
        std::function<bool(const QString&, const QString&)> before;
        std::function<QWidget*(platform::TableView&, const QString& key, int section)> header;
        qreal headerHeight = -1;
    };
    // Sectioning on (or off, with no keyOf); the table shows the rows again.
    void setSections(Sections sections)
    {
        m_sections = std::move(sections);
        regroup();
        if (auto* t = table()) t->reloadData();
    }
    bool sectioned() const { return bool(m_sections.keyOf); }
    // A section's key ("" when out of range).
    QString sectionKey(int section) const
    {
        return section >= 0 && section < int(m_groups.size()) ? m_groups[size_t(section)].key : QString();
    }

    std::function<QString(const Row&, const platform::IndexPath&)> cellFor;
    std::function<void(const Row&, const platform::IndexPath&)> onSelect;
    // Row heights that differ by row; else options().rowHeight.
    std::function<qreal(const Row&, const platform::IndexPath&)> rowHeightFor;
    // Set: rows can be swiped to delete, and the swipe's delete button calls it with the row. The
    // row stays until the screen removes it by id (removeRow), once the server agreed.
    std::function<void(const Row&, const platform::IndexPath&)> onDelete;

    // Removes the row with this id, wherever it stands now; false when no row has it.
    bool removeRow(const QString& id)
    {
        if (!m_list.removeId(id)) return false;
        if (auto* t = table()) t->reloadData();
        if (auto* empty = emptyView()) empty->setHidden(m_list.rowCount() > 0);
        return true;
    }

    // A switch back to a filter shown before: its rows as last loaded stand until its page 1
    // answers, and stay if that fails (as after a failed refresh).
    void clear(const RequestFields& filter, std::vector<Row> kept) { show(m_list.clear(filter, std::move(kept))); }
    using PagedListBinderBase::clear;

    PagedList<Row>& list() { return m_list; }
    const PagedList<Row>& list() const { return m_list; }
    const std::vector<Row>& rows() const { return m_list.rows(); }
    const PagingState& paging() const override { return m_list; }
    // The row shown at a path, or null.
    const Row* rowAt(const platform::IndexPath& path) const { return m_list.rowAt(rowIndex(path)); }
    QString recordIdAt(const platform::IndexPath& path) const override
    {
        const Row* row = rowAt(path);
        return row ? m_list.idOf(*row) : QString();
    }
    std::optional<platform::IndexPath> pathOfRecord(const QString& id) const override
    {
        if (id.isEmpty()) return std::nullopt;
        if (sectioned()) {
            for (size_t s = 0; s < m_groups.size(); ++s)
                for (size_t r = 0; r < m_groups[s].rows.size(); ++r)
                    if (m_list.idOf(m_list.rows()[size_t(m_groups[s].rows[r])]) == id) return platform::IndexPath{int(s), int(r)};
            return std::nullopt;
        }
        const int index = m_list.indexOfId(id);
        if (index < 0) return std::nullopt;
        return m_options.sectionPerRow ? platform::IndexPath{index, 0} : platform::IndexPath{0, index};
    }

    int numberOfSectionsInTableView(platform::TableView& t) override
    {
        return sectioned() ? int(m_groups.size()) : PagedListBinderBase::numberOfSectionsInTableView(t);
    }
    int numberOfRowsInSection(platform::TableView& t, int section) override
    {
        if (!sectioned()) return PagedListBinderBase::numberOfRowsInSection(t, section);
        return section >= 0 && section < int(m_groups.size()) ? int(m_groups[size_t(section)].rows.size()) : 0;
    }
    qreal heightForHeaderInSection(platform::TableView& t, int section) override
    {
        if (sectioned() && m_sections.headerHeight >= 0) return m_sections.headerHeight;
        return PagedListBinderBase::heightForHeaderInSection(t, section);
    }
    QWidget* viewForHeaderInSection(platform::TableView& t, int section) override
    {
        if (!sectioned() || !m_sections.header || !ownerAlive()) return nullptr;
        if (section < 0 || section >= int(m_groups.size())) return nullptr;
        return m_sections.header(t, m_groups[size_t(section)].key, section);
    }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& t, const platform::IndexPath& path) override
    {
        const Row* row = rowAt(path);
        if (!row || m_kinds.empty()) return nullptr;
        const Kind* kind = &m_kinds.front();
        if (cellFor && m_kinds.size() > 1) {
            const QString id = cellFor(*row, path);
            for (const Kind& k : m_kinds)
                if (k.identifier == id) kind = &k;
        }
        countConfigured();
        return kind->make(t, *row, path);
    }
    qreal heightForRowAtIndexPath(platform::TableView& t, const platform::IndexPath& path) override
    {
        if (rowHeightFor && ownerAlive())
            if (const Row* row = rowAt(path)) return rowHeightFor(*row, path);
        return PagedListBinderBase::heightForRowAtIndexPath(t, path);
    }
    bool canEditRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override
    {
        return onDelete && rowAt(path);
    }
    void commitEditingStyle(platform::TableView&, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& path) override
    {
        if (style != platform::TableViewCellEditingStyle::Delete || !onDelete || !ownerAlive()) return;
        if (const Row* row = rowAt(path)) {
            const Row copy = *row;
            onDelete(copy, path);
        }
    }
    void didSelectRowAtIndexPath(platform::TableView& t, const platform::IndexPath& path) override
    {
        PagedListBinderBase::didSelectRowAtIndexPath(t, path);
        const Row* row = rowAt(path);
        if (row && onSelect && ownerAlive()) {
            // Copied: the handler may refresh the list under it.
            const Row copy = *row;
            onSelect(copy, path);
        }
    }

private:
    struct Group {
        QString key;
        std::vector<int> rows;  // indexes into rows()
    };
    // The section a key goes to, made where `before` puts it when new; whether it was made.
    std::pair<size_t, bool> groupFor(const QString& key)
    {
        size_t at = m_groups.size();
        for (size_t i = 0; i < m_groups.size(); ++i) {
            if (m_groups[i].key == key) return {i, false};
            if (m_sections.before && at == m_groups.size() && m_sections.before(key, m_groups[i].key)) at = i;
        }
        m_groups.insert(m_groups.begin() + std::ptrdiff_t(at), Group{key, {}});
        return {at, true};
    }
    void regroup()
    {
        m_groups.clear();
        if (!sectioned()) return;
        for (int i = 0; i < m_list.rowCount(); ++i)
            m_groups[groupFor(m_sections.keyOf(m_list.rows()[size_t(i)])).first].rows.push_back(i);
    }
    int rowIndex(const platform::IndexPath& path) const override
    {
        if (!sectioned()) return PagedListBinderBase::rowIndex(path);
        if (path.section < 0 || path.section >= int(m_groups.size())) return -1;
        const auto& rows = m_groups[size_t(path.section)].rows;
        return path.row >= 0 && path.row < int(rows.size()) ? rows[size_t(path.row)] : -1;
    }
    void rowsReplaced() override { regroup(); }
    bool insertAppended(int from, int count) override
    {
        if (!sectioned()) return false;
        std::vector<QString> made;
        for (int i = from; i < from + count && i < m_list.rowCount(); ++i) {
            const auto [at, isNew] = groupFor(m_sections.keyOf(m_list.rows()[size_t(i)]));
            m_groups[at].rows.push_back(i);
            if (isNew) made.push_back(m_groups[at].key);
        }
        auto* t = table();
        if (!t) return true;
        // New sections first, then the rows that joined sections already shown (final numbering).
        std::vector<int> sections;
        std::vector<platform::IndexPath> rows;
        for (size_t s = 0; s < m_groups.size(); ++s) {
            if (std::find(made.begin(), made.end(), m_groups[s].key) != made.end()) {
                sections.push_back(int(s));
                continue;
            }
            const auto& g = m_groups[s].rows;
            for (size_t r = 0; r < g.size(); ++r)
                if (g[r] >= from) rows.push_back(platform::IndexPath{int(s), int(r)});
        }
        if (!sections.empty()) t->insertSections(sections);
        if (!rows.empty()) t->insertRows(rows);
        return true;
    }

    struct Kind {
        QString identifier;
        std::function<platform::TableViewCell*(platform::TableView&, const Row&, const platform::IndexPath&)> make;
    };

    PagedListBinder(std::weak_ptr<void> owner, platform::TableView* table, PagedListOptions options,
                    RowSettings rowSettings)
        : PagedListBinderBase(std::move(owner), table, options), m_list(settingsFor(options, std::move(rowSettings)))
    {
    }
    static RowSettings settingsFor(const PagedListOptions& o, RowSettings s)
    {
        s.pageSize = o.pageSize;
        s.moreOnlyWhenLastFull = o.moreOnlyWhenLastFull;
        s.keepRowsWhenFirstPageEmpty = o.keepRowsWhenFirstPageEmpty;
        if (s.idKey == QStringLiteral("id")) s.idKey = o.idKey;
        return s;
    }

    PagingState& pagingState() override { return m_list; }
    PageOutcome arrive(const PageRequest& r, const std::optional<QJsonArray>& items) override
    {
        return m_list.pageArrived(r, items);
    }
    PageOutcome fail(const PageRequest& r, bool refused) override
    {
        return refused ? m_list.pageRefused(r) : m_list.pageFailed(r);
    }
    PageOutcome reset(const RequestFields* filter) override { return filter ? m_list.clear(*filter) : m_list.clear(); }
    int rowCount() const override { return m_list.rowCount(); }

    PagedList<Row> m_list;
    std::vector<Kind> m_kinds;
    Sections m_sections;
    std::vector<Group> m_groups;
};

}  // namespace ui
