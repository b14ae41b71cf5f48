/*
 * Builds a paged client table, with a search bar where the subclass wants one, and ties its loads
 * to the submitted search text. viewDidLoad creates the views, sets up m_list and requests the
 * first page; later loads also go through m_list. The subclass turns m_search into request fields
 * through query and supplies the cells and row tap through configureList. m_search changes only on
 * a submitted or cancelled search, so text still being typed does not affect a reload.
 */
#include "clients/lists/ClientListScreen.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "ui/BrokerActs.h"

namespace clients {

namespace {
constexpr qreal kSearchBarHeight = 44;
// rows() returns a reference, so it needs an empty vector that outlives the call while m_list does
// not exist yet.
const std::vector<ClientListItem> kNoListRows;
}  // namespace

ClientListScreen::~ClientListScreen()
{
    // The bar holds this screen as its delegate, so it is detached before the screen goes. The
    // pointer is null when hasSearch() was false or the view never loaded.
    if (m_searchBar) m_searchBar->setDelegate(nullptr);
}

const std::vector<ClientListItem>& ClientListScreen::rows() const { return m_list ? m_list->rows() : kNoListRows; }

QRectF ClientListScreen::tableFrame(const QRectF& bounds) const
{
    // With a search bar, bounds 600 high give a table at y 44 with height 556; without one it
    // starts at 0 and keeps all 600.
    const qreal top = hasSearch() ? kSearchBarHeight : 0;
    return QRectF(0, top, bounds.width(), bounds.height() - top);
}

void ClientListScreen::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(style::background());
    const QSize screen = platform::Application::screenSize();
    // The screen size only gives the first frames; layout() fits them to the view's real size on
    // each layoutChanged.
    const QRectF bounds(0, 0, screen.width(), screen.height());
    if (hasSearch()) {
        m_searchBar = new platform::SearchBar(QRectF(0, 0, bounds.width(), kSearchBarHeight), root);
        m_searchBar->setPlaceholder(QStringLiteral("输入电话、姓名进行搜索"));
        m_searchBar->setDelegate(this);
        m_searchBar->setAutocorrection(false);
        m_searchBar->setAutocapitalizeAllCharacters(true);
    }
    m_mainTable = new platform::TableView(tableFrame(bounds), platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(Qt::white);
    m_mainTable->setTableFooterView(new QWidget());
    m_mainTable->show();

    ui::PagedListOptions o;
    o.pageSize = ClientListQuery::kPageSize;
    o.moreOnlyWhenLastFull = true;
    // The next page is asked for when a scroll comes to rest at the end, however it was scrolled.
    o.loadMoreAtScrollEnd = true;
    o.judge = [](const api::Answer& answer) {
        switch (ClientListPage::fromAnswer(answer).kind) {
        case ClientListPage::Kind::Rows: return ui::PagedListOptions::Verdict::Rows;
        case ClientListPage::Kind::Refused: return ui::PagedListOptions::Verdict::Refused;
        case ClientListPage::Kind::Failed: break;
        }
        // Failed leaves the switch and ends here, so a kind without its own case would also count
        // as a failure.
        return ui::PagedListOptions::Verdict::Failed;
    };
    o.alertWhenRefused = true;
    o.alertWhenFailed = true;
    o.networkPlaceholder = false;
    o.refreshDateKey = QStringLiteral("clients");
    o.emptyText = emptyText();
    o.rowHeight = style::kRowHeight;
    o.sectionHeaderHeight = 0.01;
    List::RowSettings rows;
    rows.parse = [](const QJsonObject& o) { return std::optional<ClientListItem>(ClientListItem::fromJson(o)); };
    // The cid identifies a row, which lets the kClientSaved handler below look up a saved client.
    rows.idOf = [](const ClientListItem& item) { return item.cid; };
    m_list = List::create(weakAs<ClientListScreen>(), m_mainTable, o, rows);
    // The list's own request method; its answer comes back to the page that asked.
    m_list->send = [](const ui::PageRequest& r, api::HttpClient& client) {
        client.postCustomerGetcustomerlistWtihhid(r.field(QStringLiteral("hid")), r.field(QStringLiteral("recommended")),
                                                  r.field(QStringLiteral("cnamelike")),
                                                  r.field(QStringLiteral("statusfilter")), r.field(QStringLiteral("sort")),
                                                  r.pageIndex(), r.pageSizeText());
    };
    // Runs before the first request, so the cells and the row tap are in place when rows arrive.
    configureList(*m_list);

    QPointer<ClientListScreen> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] { if (self) self->layout(); });
    // A client of these rows edited (from the details a row opened) shows anew. An added client
    // is reported by the form to the list that opened it.
    std::weak_ptr<ClientListScreen> weak = weakAs<ClientListScreen>();
    // The handler holds the screen weakly, so the registration does not keep it alive. A saved
    // client that is not among the loaded rows causes no request.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kClientSaved, [weak](const platform::Notification& note) {
            auto screen = weak.lock();
            if (screen && screen->m_list && screen->m_list->list().rowWithId(ui::acts::savedClient(note)))
                screen->reloadQuietly();
        });
    // Comes last because getData does nothing without m_list, and the request needs its send
    // function.
    getData();
}

void ClientListScreen::layout()
{
    const QRectF bounds(QPointF(0, 0), view()->size());
    if (m_searchBar) m_searchBar->setFrame(QRectF(0, 0, bounds.width(), kSearchBarHeight));
    if (m_mainTable) m_mainTable->setFrame(tableFrame(bounds));
}

void ClientListScreen::getData()
{
    if (m_list) m_list->refresh(query(m_search).filterFields());
}

void ClientListScreen::reloadQuietly()
{
    if (m_list) m_list->reloadLoaded(query(m_search).filterFields(), QString());
}

void ClientListScreen::getMoreData()
{
    if (m_list) m_list->loadMore();
}

void ClientListScreen::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

// ---- Search ----

void ClientListScreen::searchBarTextDidBeginEditing(platform::SearchBar& bar)
{
    bar.setShowsCancelButton(true, true);
    if (auto* cancel = bar.cancelButton()) {
        cancel->setTitle(texts::filterCancel());
        cancel->setTitleColor(style::red());
        cancel->setFontSize(16, true);
    }
    // The table is frozen while the user types, so no row can be opened and no scroll can ask for
    // a further page.
    if (m_mainTable) {
        m_mainTable->setAllowsSelection(false);
        m_mainTable->setScrollEnabled(false);
    }
}

// Undoes searchBarTextDidBeginEditing. Both ways out of a search must pass here, or the table
// would stay frozen.
void ClientListScreen::endSearching(platform::SearchBar& bar)
{
    bar.setShowsCancelButton(false, true);
    bar.resignFirstResponder();
    if (m_mainTable) {
        m_mainTable->setAllowsSelection(true);
        m_mainTable->setScrollEnabled(true);
    }
}

void ClientListScreen::searchBarSearchButtonClicked(platform::SearchBar& bar)
{
    endSearching(bar);
    const QString text = bar.text();
    // Compared before m_search is overwritten. After "138", submitting "" counts as changed and
    // loads the unfiltered list, while submitting "138" again reloads it because the text is not
    // empty.
    const bool changed = text != m_search;
    m_search = text;
    // A new text, or a search emptied after another one, loads page 1 of what it means now.
    if (!text.isEmpty() || changed) getData();
}

void ClientListScreen::searchBarCancelButtonClicked(platform::SearchBar& bar)
{
    endSearching(bar);
    bar.setText(QString());
    // The rows of a search would otherwise stay, and their later pages mix with the whole list's.
    if (!m_search.isEmpty()) {
        // Cleared first because getData builds its request from m_search. Text typed but never
        // submitted leaves m_search empty, so cancelling it costs no request.
        m_search.clear();
        getData();
    }
}

}  // namespace clients
