#include "clients/book/ClientMainVC.h"

#include "property/pickers/NowPropertyViewController.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/detail/ClientDetailViewController.h"
#include "platform/core/Application.h"
#include "platform/kits/Analytics.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "support/ValidateHelper.h"
#include "ui/InfoViewController.h"

#include <QJsonArray>

namespace clients {

namespace {
constexpr qreal kMenuWidth = 152;
constexpr qreal kMenuHeight = 86;
const char* const kMenuCell = "CellIdentifier";

ClientPager::Settings listSettings()
{
    ClientPager::Settings s;
    s.pageSize = ClientListQuery::kPageSize;
    s.idKey = QStringLiteral("id");
    return s;
}
}  // namespace

ClientMainVC::ClientMainVC() : m_list(listSettings()) { setTitle(texts::bookTitle()); }

ClientMainVC::~ClientMainVC()
{
    for (platform::TableView* table : {m_mainTable.data(), m_menuTable.data()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (m_wifi) m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(nullptr));
}

api::HttpClient& ClientMainVC::client()
{
    if (!m_client) m_client = api::HttpClient::create();
    return *m_client;
}

void ClientMainVC::viewDidLoad()
{
    m_filter = ClientStatus::Filter{};
    platform::View* root = view();
    root->setBackgroundColor(style::background());
    const QSize screen = platform::Application::screenSize();
    const QRectF full(0, 0, screen.width(), screen.height());

    m_mainTable = new platform::TableView(full, platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(style::background());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    // No separators below the last row.
    m_mainTable->setTableFooterView(new QWidget());
    m_mainTable->show();

    m_empty = new ui::NoResurceView(full, texts::emptyNotRecommended());
    m_mainTable->addSubview(m_empty);
    m_empty->setHidden(true);
    m_wifi = new ui::wifiView(full, root);
    m_wifi->setDelegate(static_cast<ui::wifiBtnDelegate*>(this));
    m_wifi->setHidden(true);

    m_segmentedControl = new platform::SegmentedControl({texts::segmentRecommended(), texts::segmentNotRecommended()});
    m_segmentedControl->setBackgroundColor(style::segmentBackground());
    m_segmentedControl->setSelectionIndicatorColor(Qt::white);
    m_segmentedControl->setSelectionIndicatorInset(0);
    m_segmentedControl->setTitleColor(platform::rgb(170, 170, 170));
    m_segmentedControl->setSelectedTitleColor(platform::rgb(85, 85, 85));
    m_segmentedControl->sizeToFit();
    m_segmentedControl->setSelectedSegmentIndex(0);
    QPointer<ClientMainVC> self = this;
    m_segmentedControl->addTarget([self] {
        if (self) self->segmentSelected();
    });
    navigationItem().titleView = m_segmentedControl;

    m_menuView = new platform::View(QRectF(root->width() - kMenuWidth, -kMenuHeight, kMenuWidth, kMenuHeight), root);
    m_menuView->setBackgroundColor(Qt::white);
    m_menuTable = new platform::TableView(QRectF(0, 0, kMenuWidth, kMenuHeight), platform::TableViewStyle::Plain,
                                          m_menuView);
    m_menuTable->setScrollEnabled(false);
    m_menuTable->setDataSource(this);
    m_menuTable->setDelegate(this);
    m_menuTable->show();
    m_menuView->hide();
    m_menuView->raise();

    auto* header = platform::RefreshHeader::add(m_mainTable, [self] { if (self) self->headerRereshing(); },
                                                QStringLiteral("table"));
    header->setPullToRefreshText(texts::pullToRefresh());
    header->setReleaseToRefreshText(texts::releaseToRefresh());
    header->setRefreshingText(texts::refreshing());
    auto* footer = platform::RefreshFooter::add(m_mainTable, [self] { if (self) self->footerRereshing(); });
    footer->setPullToRefreshText(texts::pullToLoadMore());
    footer->setReleaseToRefreshText(texts::releaseToRefresh());
    footer->setRefreshingText(texts::refreshing());

    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    // The bar and the placeholder text follow the segment at once; the first load comes with the
    // first appearance.
    buildBarButtons();
}

void ClientMainVC::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root) return;
    const QRectF bounds(0, 0, root->width(), root->height());
    if (m_mainTable) m_mainTable->setFrame(bounds);
    if (m_wifi) m_wifi->setFrame(bounds);
    if (m_menuView)
        m_menuView->setFrame(QRectF(root->width() - kMenuWidth, m_menuShown ? 0 : -kMenuHeight, kMenuWidth, kMenuHeight));
}

void ClientMainVC::viewWillAppear(bool animated)
{
    ui::TabRootScreen::viewWillAppear(animated);
    platform::Analytics::beginLogPageView(title());
    headerRereshing();
}

void ClientMainVC::viewWillDisappear(bool animated)
{
    ui::TabRootScreen::viewWillDisappear(animated);
    platform::Analytics::endLogPageView(title());
}

void ClientMainVC::buildBarButtons()
{
    if (m_segment == NotRecommended) {
        initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                          QStringLiteral("add_n.png"), QStringLiteral("add_p.png"), QString());
        if (m_empty) m_empty->initWithT(texts::emptyNotRecommended());
    } else {
        initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                          QStringLiteral("more01_n.png"), QStringLiteral("more01_p.png"), QString());
        if (m_empty) m_empty->initWithT(texts::emptyRecommended());
    }
}

void ClientMainVC::segmentSelected()
{
    const Segment chosen = m_segmentedControl && m_segmentedControl->selectedSegmentIndex() == 1 ? NotRecommended
                                                                                                 : Recommended;
    m_segment = chosen;
    // No row of the other list stays on screen, and no late answer of it lands here.
    m_list.clear();
    m_items.clear();
    m_groups.clear();
    m_ended = false;
    if (m_empty) m_empty->setHidden(true);
    reloadMain();
    platform::ProgressHUD::show(texts::segmentLoading());
    if (m_segment == NotRecommended) hideMenu();
    buildBarButtons();
    headerRereshing();
}

void ClientMainVC::headerRereshing()
{
    if (m_segment == NotRecommended) m_filter = ClientStatus::Filter{};
    getData();
}

ClientListQuery ClientMainVC::currentQuery() const
{
    return ClientListQuery::book(m_segment == Recommended, m_filter);
}

void ClientMainVC::getData()
{
    platform::ProgressHUD::show(texts::pleaseWait());
    m_ended = false;
    sendPage(m_list.refresh(currentQuery().key()));
    checkNewMessages();
}

void ClientMainVC::getMoreData()
{
    std::optional<ClientPager::Request> next = m_ended ? std::nullopt : m_list.loadMore();
    if (!next) {
        // Nothing to ask for (no more rows, or a load is already out).
        if (!m_list.isLoadingMore() && m_mainTable)
            if (auto* footer = platform::RefreshFooter::of(m_mainTable)) footer->endRefreshing();
        return;
    }
    platform::ProgressHUD::show(texts::pleaseWait());
    sendPage(*next);
}

void ClientMainVC::sendPage(const ClientPager::Request& request)
{
    // The blocks keep the screen until the answer has been handled.
    auto self = sharedAs<ClientMainVC>();
    const ClientListQuery query = currentQuery();
    client().postURLRequestWithValuesDictionary(
        query.fields(request.page), ClientListQuery::kPath,
        [self, request](const api::Answer& answer) { self->pageAnswered(request, answer); },
        [self, request](const api::HttpError&) { self->pageFailed(request); });
}

void ClientMainVC::pageAnswered(const ClientPager::Request& request, const api::Answer& answer)
{
    const ClientListPage page = ClientListPage::fromAnswer(answer);
    if (page.kind == ClientListPage::Kind::Failed) {
        pageFailed(request);
        return;
    }
    if (page.kind == ClientListPage::Kind::Refused) {
        ClientPager::Outcome out = m_list.pageFailed(request);
        if (!out.superseded) {
            out.showNetworkError = false;
            applyOutcome(out);
            platform::AlertView::create(texts::alertTitle(), page.message, nullptr, texts::ok())->show();
        } else {
            platform::ProgressHUD::dismiss();
        }
        return;
    }
    const QJsonValue data = answer->value(QLatin1String("data"));
    std::optional<QJsonArray> items;
    if (data.isArray()) items = data.toArray();
    const ClientPager::Outcome out = m_list.pageArrived(request, items);
    if (out.superseded) {
        platform::ProgressHUD::dismiss();
        return;
    }
    const auto& rows = m_list.rows();
    std::vector<ClientListItem> added;
    for (size_t i = rows.size() - size_t(out.addedRows); i < rows.size(); ++i)
        added.push_back(ClientListItem::fromJson(rows[i]));
    if (!request.loadMore) {
        m_items.clear();
        m_groups.clear();
    } else if (!items || items->isEmpty()) {
        // An empty later page: the list has no more.
        m_ended = true;
    }
    m_items.insert(m_items.end(), added.begin(), added.end());
    m_groups.add(added);
    applyOutcome(out);
}

void ClientMainVC::pageFailed(const ClientPager::Request& request)
{
    const ClientPager::Outcome out = m_list.pageFailed(request);
    if (out.superseded) {
        platform::ProgressHUD::dismiss();
        return;
    }
    applyOutcome(out);
}

void ClientMainVC::applyOutcome(const ClientPager::Outcome& out)
{
    platform::ProgressHUD::dismiss();
    if (m_mainTable) {
        if (out.endRefreshing)
            if (auto* header = platform::RefreshHeader::of(m_mainTable)) header->endRefreshing();
        if (out.endLoadingMore)
            if (auto* footer = platform::RefreshFooter::of(m_mainTable)) footer->endRefreshing();
    }
    if (m_wifi) {
        m_wifi->setHidden(!out.showNetworkError);
        if (out.showNetworkError) {
            m_wifi->raise();
            if (m_menuView) m_menuView->raise();
        }
    }
    if (out.showNetworkError) {
        if (m_empty) m_empty->setHidden(true);
        return;
    }
    if (m_empty) m_empty->setHidden(!m_items.empty());
    if (out.reloadTable) reloadMain();
}

void ClientMainVC::reloadMain()
{
    if (m_mainTable) m_mainTable->reloadData();
}

void ClientMainVC::checkNewMessages()
{
    QString lasttime;
    const QJsonValue stored = support::ValidateHelper::readUserDefaultObjectValueForKey(QStringLiteral("m_2"));
    if (!stored.isUndefined()) {
        lasttime = ClientValues::text(stored);
        lasttime.replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    QJsonObject fields;
    fields.insert(QStringLiteral("mtype"), QStringLiteral("2"));
    fields.insert(QStringLiteral("lasttime"), lasttime);
    std::weak_ptr<ClientMainVC> weak = weakAs<ClientMainVC>();
    client().postURLRequestWithValuesDictionary(
        fields, QStringLiteral("home/getnewmsgno"),
        [weak](const api::Answer& answer) {
            auto self = weak.lock();
            if (!self || !answer) return;
            if (ClientValues::integer(*answer, "errcode") != 0) return;
            const qint64 count = ClientValues::integer(*answer, "data");
            if (count < 1) return;
            if (auto item = self->leftCustomItem()) item->setBadgeValue(ClientValues::integerText(count));
        },
        [](const api::HttpError&) {});
}

void ClientMainVC::leftBarBtnAction(platform::Button*)
{
    if (auto item = leftCustomItem()) item->setBadgeValue(QString());
    openMessages();
}

void ClientMainVC::rightBarBtnAction(platform::Button*)
{
    if (m_segment == NotRecommended) {
        addClient(true);
        return;
    }
    showMenu(!m_menuShown);
}

void ClientMainVC::showMenu(bool shown)
{
    m_menuShown = shown;
    if (!m_menuView) return;
    platform::View* root = view();
    QPointer<platform::View> menu = m_menuView;
    if (shown) {
        menu->show();
        menu->raise();
    }
    const qreal x = root->width() - kMenuWidth;
    platform::Animation::animate(
        0.5, [menu, x, shown] { if (menu) menu->setFrame(QRectF(x, shown ? 0 : -kMenuHeight, kMenuWidth, kMenuHeight)); },
        [menu, self = QPointer<ClientMainVC>(this)](bool) {
            if (menu && self && !self->m_menuShown) menu->hide();
        });
}

void ClientMainVC::addClient(bool asDelegate)
{
    hideMenu();
    openClientForm(asDelegate);
}

void ClientMainVC::openStatusFilter()
{
    hideMenu();
    actionSheetView::showOverWindow(weakAs<ClientMainVC>());
}

void ClientMainVC::clickWithIndex(int index)
{
    const std::optional<ClientStatus::Filter> chosen = ClientStatus::filterForRow(index);
    // "取消" leaves the filter and the rows as they are.
    if (!chosen) return;
    m_filter = *chosen;
    getData();
}

void ClientMainVC::clientMainNowRecommendWithTag(int tag)
{
    if (tag < 0 || tag >= int(m_items.size())) return;
    const ClientListItem& item = m_items[size_t(tag)];
    if (item.cid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(texts::recommendDataError());
        return;
    }
    openPropertyPicker(item.cid, item.name);
}

void ClientMainVC::addClientDelegateWithRefresh(bool)
{
    if (!m_mainTable) return;
    if (auto* header = platform::RefreshHeader::of(m_mainTable)) header->beginRefreshing();
}

void ClientMainVC::openClientDetail(const QString& cid)
{
    pushHidingTabBar(std::make_shared<ClientDetailViewController>(cid));
}

void ClientMainVC::openPropertyPicker(const QString& cid, const QString& name)
{
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(cid);
    picker->setLcname(name);
    pushHidingTabBar(picker);
}

void ClientMainVC::openClientForm(bool /*asDelegate*/)
{
    // The add-client form opens here once it exists; as the delegate, this screen reloads after
    // a save (addClientDelegateWithRefresh).
}

void ClientMainVC::openMessages()
{
    auto messages = std::make_shared<ui::InfoViewController>();
    messages->setMtype(QStringLiteral("2"));
    pushHidingTabBar(messages);
}

// ---- Tables ----

const ClientListItem* ClientMainVC::itemAt(const platform::IndexPath& path) const
{
    if (m_segment == Recommended) return m_groups.at(path.section, path.row);
    if (path.row < 0 || path.row >= int(m_items.size())) return nullptr;
    return &m_items[size_t(path.row)];
}

int ClientMainVC::numberOfSectionsInTableView(platform::TableView& table)
{
    if (&table != m_mainTable) return 1;
    return m_segment == Recommended ? m_groups.sectionCount() : 1;
}

int ClientMainVC::numberOfRowsInSection(platform::TableView& table, int section)
{
    if (&table != m_mainTable) return 2;
    if (m_segment == Recommended) {
        if (section < 0 || section >= m_groups.sectionCount()) return 0;
        return int(m_groups.groups()[size_t(section)].rows.size());
    }
    return int(m_items.size());
}

platform::TableViewCell* ClientMainVC::cellForRowAtIndexPath(platform::TableView& table,
                                                             const platform::IndexPath& path)
{
    if (&table != m_mainTable) {
        auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QString::fromLatin1(kMenuCell));
        cell->imageView()->setImageNamed(path.row == 0 ? QStringLiteral("add_n.png") : QStringLiteral("shaixuan.png"));
        cell->textLabel()->setText(path.row == 0 ? texts::menuAddClient() : texts::menuFilterClients());
        cell->textLabel()->setFontSize(15);
        return cell;
    }
    const ClientListItem* item = itemAt(path);
    if (m_segment == Recommended) {
        const QString id = QString::fromLatin1(ClientMain2Cell::kReuseIdentifier);
        if (!table.isRegistered(id)) table.registerCell(id, [] { return new ClientMain2Cell(); });
        auto* cell = static_cast<ClientMain2Cell*>(table.dequeueReusableCell(id));
        if (item) cell->fill(*item);
        return cell;
    }
    const QString id = QString::fromLatin1(ClientMainCell::kReuseIdentifier);
    if (!table.isRegistered(id)) table.registerCell(id, [] { return new ClientMainCell(); });
    auto* cell = static_cast<ClientMainCell*>(table.dequeueReusableCell(id));
    cell->setClient1Delegate(weakAs<ClientMainVC>());
    cell->setTag(path.row);
    if (item) cell->fill(*item);
    return cell;
}

qreal ClientMainVC::heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath&)
{
    return &table == m_mainTable ? style::kRowHeight : 43;
}

qreal ClientMainVC::heightForHeaderInSection(platform::TableView& table, int)
{
    if (&table == m_mainTable && m_segment == Recommended) return style::kMonthHeaderHeight;
    return style::kNoHeader;
}

qreal ClientMainVC::heightForFooterInSection(platform::TableView&, int) { return style::kNoHeader; }

QWidget* ClientMainVC::viewForHeaderInSection(platform::TableView& table, int section)
{
    if (&table != m_mainTable || m_segment != Recommended) return nullptr;
    if (section < 0 || section >= m_groups.sectionCount()) return nullptr;
    auto* header = new platform::View(QRectF(0, 0, table.width(), style::kMonthHeaderHeight));
    header->setBackgroundColor(style::background());
    auto* label = new platform::Label(QRectF(12, 0, table.width() - 12, style::kMonthHeaderHeight), header);
    label->setFontSize(15);
    label->setText(m_groups.groups()[size_t(section)].key);
    return header;
}

void ClientMainVC::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (&table != m_mainTable) {
        if (path.row == 0) addClient(false);
        else openStatusFilter();
        return;
    }
    hideMenu();
    const ClientListItem* item = itemAt(path);
    if (!item) return;
    if (item->cid.isEmpty()) {
        platform::AlertView::create(texts::alertTitle(), texts::rowDataError(), nullptr, texts::ok())->show();
        return;
    }
    openClientDetail(item->cid);
}

}  // namespace clients
