#include "ui/PagedListBinder.h"

#include "platform/core/Application.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"
#include "ui/UiTexts.h"

#include <QJsonObject>

#include <utility>

namespace ui {

namespace {

// Answers of a request method, whatever callback they come through, go to one function: each page
// gets a client and a relay of its own, so the answer is known to be that page's.
class PageAnswerRelay final : public api::HttpClientDlegate {
public:
    explicit PageAnswerRelay(std::function<void(bool, const api::Answer&)> deliver) : m_deliver(std::move(deliver)) {}

#define QORV_RELAY(name) \
    void name(bool status, const api::Answer& result) override { deliver(status, result); }
    QORV_RELAY(getHomeCitylistWithStatus)
    QORV_RELAY(getLoginWithStatus)
    QORV_RELAY(getidentifySmsWithStatus)
    QORV_RELAY(getUserCheckvericodeWithStatus)
    QORV_RELAY(getidentifyEmailWithStatus)
    QORV_RELAY(getuserRegisterWithStatus)
    QORV_RELAY(getuserChangepasswordWithStatus)
    QORV_RELAY(getuserResetpasswordWithStatus)
    QORV_RELAY(getHomeHouselistWithStatus)
    QORV_RELAY(gethomeNewslistWithStatus)
    QORV_RELAY(gethomeArealistWithStatus)
    QORV_RELAY(gethomeHousedetailWithStatus)
    QORV_RELAY(getcustomerContactcarWithStatus)
    QORV_RELAY(getCustomerGetcustomerlistWithStatus)
    QORV_RELAY(getcustomeraddcustomerWithStatus)
    QORV_RELAY(getcustomerGetcustomerdetailWithStatus)
    QORV_RELAY(getcustomerRecommendcustomerWithStatus)
    QORV_RELAY(getuserGetwalletWithStatus)
    QORV_RELAY(getwealthAccounttransferWithStatus)
    QORV_RELAY(getwealthGetincomelistWithStatus)
    QORV_RELAY(getwealthGettransferlistWithStatus)
    QORV_RELAY(getwealthgetdebitcardinfoWithStatus)
    QORV_RELAY(getwealthAdddebitcardWithStatus)
    QORV_RELAY(getwealthGetsharinglistWithStatus)
    QORV_RELAY(getwealthShareactivityWithStatus)
    QORV_RELAY(getwealthgetrankinglistWithStatus)
    QORV_RELAY(getShopInformationWithStatus)
    QORV_RELAY(getChangeUserInfoWithStatus)
    QORV_RELAY(getUpdataVersionWithStatus)
    QORV_RELAY(getAlreadyBuildingsWithStatus)
#undef QORV_RELAY
    void getuserAddcollectedhouseWithStatus(bool status, const api::Answer& result, int, const QString&, bool) override
    {
        deliver(status, result);
    }

private:
    void deliver(bool status, const api::Answer& result)
    {
        // One answer per page: a second callback (there is none today) must not land twice.
        if (auto f = std::exchange(m_deliver, nullptr)) f(status, result);
    }
    std::function<void(bool, const api::Answer&)> m_deliver;
};

std::optional<QJsonArray> dataList(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (data.isArray()) return data.toArray();
    return std::nullopt;
}

}  // namespace

void showRefusal(const QString& message)
{
    platform::AlertView::create(texts::notice(), message, nullptr, texts::ok())->show();
}

PagedListBinderBase::PagedListBinderBase(std::weak_ptr<void> owner, platform::TableView* table,
                                         PagedListOptions options)
    : m_options(std::move(options)), m_owner(std::move(owner)), m_table(table)
{
    if (!m_options.rowsOf) m_options.rowsOf = dataList;
    if (m_options.pageSize <= 0) {
        m_options.pageSize = 0;
        m_options.loadMoreFooter = false;
    }
}

PagedListBinderBase::~PagedListBinderBase() = default;

void PagedListBinderBase::attach()
{
    if (!m_table) return;
    std::weak_ptr<PagedListBinderBase> self = weak_from_this();
    m_table->setDataSource(std::weak_ptr<platform::TableViewDataSource>(self.lock()));
    m_table->setDelegate(std::weak_ptr<platform::TableViewDelegate>(self.lock()));
    m_table->setRowHeight(m_options.rowHeight);

    if (!m_options.refreshDateKey.isEmpty()) {
        m_header = platform::RefreshHeader::add(
            m_table, [self] { if (auto b = self.lock()) b->refresh(); }, m_options.refreshDateKey);
        const auto& t = m_options.headerTexts;
        if (!t.pull.isEmpty()) m_header->setPullToRefreshText(t.pull);
        if (!t.release.isEmpty()) m_header->setReleaseToRefreshText(t.release);
        if (!t.refreshing.isEmpty()) m_header->setRefreshingText(t.refreshing);
    }
    if (m_options.loadMoreFooter) {
        m_footer = platform::RefreshFooter::add(m_table, [self] {
            if (auto b = self.lock()) b->loadMoreFromFooter();
        });
        const auto& t = m_options.footerTexts;
        if (!t.pull.isEmpty()) m_footer->setPullToRefreshText(t.pull);
        if (!t.release.isEmpty()) m_footer->setReleaseToRefreshText(t.release);
        if (!t.refreshing.isEmpty()) m_footer->setRefreshingText(t.refreshing);
        if (!m_options.noMoreDataText.isEmpty()) m_footer->setNoMoreDataText(m_options.noMoreDataText);
    }

    // The placeholders centre on the screen whatever their own frame, as every list's do.
    const QSize screen = platform::Application::screenSize();
    const QRectF full(0, 0, screen.width(), screen.height());
    if (!m_options.emptyText.isEmpty()) {
        m_empty = new NoResurceView(full, m_options.emptyText);
        m_table->addSubview(m_empty);
        m_empty->setHidden(true);
    }
    if (m_options.networkPlaceholder) {
        QWidget* over = m_table->parentWidget() ? m_table->parentWidget() : m_table.data();
        m_wifi = new wifiView(full, over);
        m_wifi->setDelegate(std::weak_ptr<wifiBtnDelegate>(self.lock()));
        m_wifi->setHidden(true);
    }
}

void PagedListBinderBase::refresh()
{
    start(pagingState().refresh(), m_options.refreshHud);
}

void PagedListBinderBase::refresh(const RequestFields& filter, std::optional<QString> hud)
{
    start(pagingState().refresh(filter), hud ? *hud : m_options.refreshHud);
}

void PagedListBinderBase::reloadLoaded(const RequestFields& filter, std::optional<QString> hud)
{
    PagingState& paging = pagingState();
    const PageOutcome step = filter == paging.filter() ? paging.reloadLoaded() : paging.refresh(filter);
    start(step, hud ? *hud : m_options.refreshHud);
}

void PagedListBinderBase::loadMore()
{
    m_askedThisScroll = true;
    start(pagingState().loadMore(), m_options.loadMoreHud);
}

void PagedListBinderBase::loadMoreFromFooter() { loadMore(); }

void PagedListBinderBase::clear() { apply(PageRequest{}, reset(nullptr)); }

void PagedListBinderBase::clear(const RequestFields& filter) { apply(PageRequest{}, reset(&filter)); }

void PagedListBinderBase::start(const PageOutcome& step, const QString& hud)
{
    apply(step.send ? *step.send : PageRequest{}, step);
    if (!step.send) return;
    // The page's own indicator: its answer ends this one and leaves any other screen's showing.
    const platform::ProgressHUD::Ticket ticket = hud.isNull() ? 0 : platform::ProgressHUD::show(hud);
    exchange(*step.send, ticket);
}

void PagedListBinderBase::exchange(const PageRequest& request, platform::ProgressHUD::Ticket hud)
{
    auto client = api::HttpClient::create();
    // The page in flight holds the binder and its screen until its answer has been handled, so a
    // screen that was left still ends its indicators.
    auto done = [self = shared_from_this(), owner = m_owner.lock(), request, hud](bool ok, const api::Answer& answer) {
        self->answered(request, hud, ok, answer);
    };
    if (send) {
        auto relay = std::make_shared<PageAnswerRelay>(done);
        client->setDelegate(relay);
        // The client holds the relay while the request is out; this copy covers the call itself.
        send(request, *client);
        return;
    }
    QJsonObject values;
    const RequestFields fields = request.fields();
    for (auto it = fields.begin(); it != fields.end(); ++it) values.insert(it.key(), it.value());
    client->postURLRequestWithValuesDictionary(
        values, m_options.path, [done](const api::Answer& answer) { done(true, answer); },
        [done](const api::HttpError&) { done(false, std::nullopt); });
}

void PagedListBinderBase::answered(const PageRequest& request, platform::ProgressHUD::Ticket hud, bool ok,
                                   const api::Answer& answer)
{
    PageOutcome out;
    using Verdict = PagedListOptions::Verdict;
    Verdict verdict = Verdict::Failed;
    const bool quietFailure = ok && !answer && m_options.unreadableShowsNetworkError;
    if (quietFailure) {
        verdict = Verdict::Failed;
    } else if (ok && m_options.judge) {
        verdict = m_options.judge(answer);
    } else if (ok) {
        bool accepted = true;
        if (m_options.check != PagedListOptions::Check::None) {
            const QJsonObject a = answer.value_or(QJsonObject());
            accepted = support::Values::intValue(a.value(QStringLiteral("result"))) == 1;
            if (m_options.check == PagedListOptions::Check::ResultAndErrcode)
                accepted = accepted && support::Values::intValue(a.value(QStringLiteral("errcode"))) == 0;
        }
        verdict = accepted ? Verdict::Rows : Verdict::Refused;
    }
    const bool failed = verdict == Verdict::Failed;
    if (failed) {
        out = fail(request, false);
    } else {
        if (verdict == Verdict::Refused) {
            out = fail(request, true);
        } else {
            std::optional<QJsonArray> items;
            if (answer) items = m_options.rowsOf(*answer);
            // The pages asked again replace the rows at once: which records the broker sees where,
            // before they do, so that the same records stay under the same pixels.
            if (request.upTo > 0) m_anchors = recordsInView();
            out = arrive(request, items);
        }
    }
    if (out.send && !out.superseded) {
        // The next of the pages asked again: the same indicator waits for it.
        apply(request, out);
        exchange(*out.send, hud);
        return;
    }
    platform::ProgressHUD::dismiss(hud);
    apply(request, out);
    if (out.superseded || !ownerAlive()) return;
    if (out.refused && m_options.alertWhenRefused && (answer || m_options.alertWhenUnreadable)) {
        showRefusal(answer ? support::ValidateHelper::judgeisNSStringNull(answer->value(QStringLiteral("message")), 1)
                           : QString());
    } else if (failed && m_options.alertWhenFailed && !quietFailure) {
        platform::AlertView::create(texts::notice(), texts::networkFailed(), nullptr, texts::ok())->show();
    } else if (out.keptRows && m_options.networkPlaceholder) {
        // Where the placeholder would have said it over rows still shown: one brief mark instead.
        platform::ProgressHUD::showErrorWithStatus(texts::networkError());
    }
    if (out.pageArrived && onPage) onPage(request, answer);
}

void PagedListBinderBase::apply(const PageRequest& request, const PageOutcome& out)
{
    if (out.endRefreshing && m_header) m_header->endRefreshing();
    if (out.endLoadingMore && m_footer) m_footer->endRefreshing();
    if (out.superseded) return;
    // Every first page that comes is the list's last update, whether a pull asked for it or the
    // screen did (on opening, on coming back): the header tells when the rows shown were loaded.
    if (out.pageArrived && request.page <= 1 && m_header) m_header->markUpdated();
    if (out.noMoreData && m_footer) m_footer->setNoMoreData(*out.noMoreData);
    if (out.reloadTable) rowsReplaced();
    // A sectioned list places appended rows itself.
    const bool placed = !out.reloadTable && out.appendedCount > 0 && insertAppended(out.appendedFrom, out.appendedCount);
    if (m_table && !placed) {
        if (out.reloadTable) {
            m_table->reloadData();
            if (request.upTo > 0) keepRecordsInView(std::exchange(m_anchors, {}));
        } else if (out.appendedCount > 0) {
            if (m_options.sectionPerRow) {
                std::vector<int> sections;
                for (int i = 0; i < out.appendedCount; ++i) sections.push_back(out.appendedFrom + i);
                m_table->insertSections(sections);
            } else {
                std::vector<platform::IndexPath> rows;
                for (int i = 0; i < out.appendedCount; ++i) rows.push_back(platform::IndexPath{0, out.appendedFrom + i});
                m_table->insertRows(rows);
            }
        }
    }
    const bool answeredPage = out.pageArrived || out.refused;
    if (answeredPage && m_wifi) m_wifi->setHidden(true);
    if (out.pageArrived && m_empty) m_empty->setHidden(!out.showEmptyPlaceholder);
    if (out.showNetworkError && m_wifi) {
        m_wifi->setHidden(false);
        m_wifi->raise();
    }
    if (out.reloadTable && !out.pageArrived) {
        // Cleared: nothing to show until the next page says what.
        if (m_empty) m_empty->setHidden(true);
        if (m_wifi) m_wifi->setHidden(true);
    }
    if (onOutcome && ownerAlive()) onOutcome(request, out);
}

std::vector<PagedListBinderBase::Anchor> PagedListBinderBase::recordsInView() const
{
    std::vector<Anchor> out;
    if (!m_table) return out;
    const qreal top = m_table->contentOffset().y();
    // A list at its top stays there: what comes above the rows shown is for the broker to see.
    if (top <= m_table->minimumContentOffset().y()) return out;
    for (const platform::IndexPath& path : m_table->indexPathsForVisibleRows()) {
        const QRectF rect = m_table->rectForRow(path);
        if (rect.bottom() <= top) continue;
        const QString id = recordIdAt(path);
        if (!id.isEmpty()) out.push_back({id, rect.top() - top});
    }
    std::sort(out.begin(), out.end(), [](const Anchor& a, const Anchor& b) { return a.y < b.y; });
    return out;
}

void PagedListBinderBase::keepRecordsInView(const std::vector<Anchor>& anchors)
{
    if (!m_table || m_table->isDragging() || anchors.empty()) return;
    // The top record shown goes back where it was, and the rows after it follow; where it left the
    // list, the next still listed takes its place, the rows closing up over it.
    const qreal at = pathOfRecord(anchors.front().id) ? anchors.front().y : std::max<qreal>(anchors.front().y, 0);
    for (const Anchor& anchor : anchors) {
        const std::optional<platform::IndexPath> path = pathOfRecord(anchor.id);
        if (!path) continue;
        const qreal lo = m_table->minimumContentOffset().y();
        const qreal y = std::max(lo, m_table->rectForRow(*path).top() - at);
        // Past the end of a list that is shorter for now (its screen taller while the tab bar
        // hides), the list keeps that place in mind and comes back to it.
        if (y != m_table->contentOffset().y()) m_table->setContentOffset(QPointF(m_table->contentOffset().x(), y));
        m_table->keepOffsetWithinContent();
        return;
    }
}

int PagedListBinderBase::rowIndex(const platform::IndexPath& path) const
{
    return m_options.sectionPerRow ? (path.row == 0 ? path.section : -1) : (path.section == 0 ? path.row : -1);
}

int PagedListBinderBase::numberOfSectionsInTableView(platform::TableView&)
{
    return m_options.sectionPerRow ? rowCount() : 1;
}

int PagedListBinderBase::numberOfRowsInSection(platform::TableView&, int section)
{
    if (m_options.sectionPerRow) return section >= 0 && section < rowCount() ? 1 : 0;
    return section == 0 ? rowCount() : 0;
}

qreal PagedListBinderBase::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return m_options.rowHeight;
}

void PagedListBinderBase::scrollViewWillBeginDragging(platform::ScrollView&) { m_askedThisScroll = false; }

void PagedListBinderBase::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate)
{
    if (!willDecelerate) loadMoreAtEnd(scrollView);
}

void PagedListBinderBase::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) { loadMoreAtEnd(scrollView); }

void PagedListBinderBase::loadMoreAtEnd(const platform::ScrollView& scrollView)
{
    if (!m_options.loadMoreAtScrollEnd || m_options.pageSize == 0 || m_askedThisScroll) return;
    // The list's height and its offset reach the end of the content.
    if (scrollView.height() + scrollView.contentOffset().y() < scrollView.contentSize().height()) return;
    const PagingState& p = paging();
    if (p.page() > 0 && p.hasMore() && !p.isRefreshing() && !p.isLoadingMore()) loadMore();
}

void PagedListBinderBase::didSelectRowAtIndexPath(platform::TableView& t, const platform::IndexPath& path)
{
    if (m_options.deselectOnTap) t.deselectRow(path, true);
}

void PagedListBinderBase::wifiBtnDelegateResult() { refresh(); }

}  // namespace ui
