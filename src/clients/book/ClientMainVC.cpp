#include "clients/book/ClientMainVC.h"
#include "ui/UiTexts.h"

#include "property/pickers/NowPropertyViewController.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "clients/NewMessageBadge.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "platform/core/Application.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "support/ValidateHelper.h"
#include "ui/InfoViewController.h"
#include "ui/TitleSegments.h"

#include <QApplication>
#include <QJsonArray>
#include <utility>

namespace clients {

namespace {
constexpr qreal kMenuWidth = 152;
constexpr qreal kMenuHeight = 86;
const char* const kMenuCell = "CellIdentifier";

const std::vector<ClientListItem> kNoRows;
}  // namespace

ClientMainVC::ClientMainVC() { setTitle(texts::bookTitle()); }

ClientMainVC::~ClientMainVC()
{
    if (m_menuTable) {
        m_menuTable->setDataSource(nullptr);
        m_menuTable->setDelegate(nullptr);
    }
}

const std::vector<ClientListItem>& ClientMainVC::rows() const { return m_list ? m_list->rows() : kNoRows; }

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
    // No separators below the last row.
    m_mainTable->setTableFooterView(new QWidget());
    m_mainTable->show();
    makeList();

    QPointer<ClientMainVC> self = this;
    m_segmentedControl = ui::titleSegments({texts::segmentRecommended(), texts::segmentNotRecommended()}, [self] {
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

    // While it shows, the menu has the keys: Up and Down go through its rows, Return chooses one
    // (its list's own keys), Tab stays in it, and Escape puts it away, as it closes alerts and
    // sheets; the keys then go back to where they were, the ⋯ that opened it.
    platform::closeOnEscape(m_menuView, [self] {
        if (self) self->hideMenu();
    });

    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    // Dragging the list puts the menu away.
    connect(m_mainTable, &platform::ScrollView::willBeginDragging, this, [self] {
        if (self) self->hideMenu();
    });
    // The bar and the placeholder text follow the segment at once; the first load comes with the
    // first appearance.
    buildBarButtons();
}

void ClientMainVC::makeList()
{
    ui::PagedListOptions o;
    o.path = ClientListQuery::kPath;
    o.pageSize = ClientListQuery::kPageSize;
    // Every pull of the footer asks for the next page, until a page comes back empty.
    o.moreOnlyWhenLastFull = false;
    o.judge = [](const api::Answer& answer) {
        switch (ClientListPage::fromAnswer(answer).kind) {
        case ClientListPage::Kind::Rows: return ui::PagedListOptions::Verdict::Rows;
        case ClientListPage::Kind::Refused: return ui::PagedListOptions::Verdict::Refused;
        case ClientListPage::Kind::Failed: break;
        }
        return ui::PagedListOptions::Verdict::Failed;
    };
    o.refreshHud = texts::pleaseWait();
    o.loadMoreHud = texts::pleaseWait();
    o.refreshDateKey = QStringLiteral("table");
    o.headerTexts = {texts::pullToRefresh(), texts::releaseToRefresh(), texts::refreshing()};
    o.footerTexts = {texts::pullToLoadMore(), texts::releaseToRefresh(), texts::refreshing()};
    o.emptyText = texts::emptyRecommended();
    o.networkPlaceholder = true;
    o.rowHeight = style::kRowHeight;
    o.sectionHeaderHeight = style::kNoHeader;
    o.sectionFooterHeight = style::kNoHeader;
    List::RowSettings rows;
    rows.parse = [](const QJsonObject& o) { return std::optional<ClientListItem>(ClientListItem::fromJson(o)); };
    rows.idOf = [](const ClientListItem& item) { return item.id; };
    m_list = List::create(weakAs<ClientMainVC>(), m_mainTable, o, rows);

    m_list->setCell<ClientMain2Cell>(QString::fromLatin1(ClientMain2Cell::kReuseIdentifier),
                                     [](ClientMain2Cell& cell, const ClientListItem& item, const platform::IndexPath&) {
                                         cell.fill(item);
                                     });
    std::weak_ptr<ClientMainVC> weak = weakAs<ClientMainVC>();
    m_list->setCell<ClientMainCell>(QString::fromLatin1(ClientMainCell::kReuseIdentifier),
                                    [weak](ClientMainCell& cell, const ClientListItem& item,
                                           const platform::IndexPath& path) {
                                        cell.setClient1Delegate(weak);
                                        cell.setTag(path.row);
                                        cell.fill(item);
                                    });
    m_list->cellFor = [this](const ClientListItem&, const platform::IndexPath&) {
        return QString::fromLatin1(m_segment == Recommended ? ClientMain2Cell::kReuseIdentifier
                                                            : ClientMainCell::kReuseIdentifier);
    };
    m_list->onSelect = [this](const ClientListItem& item, const platform::IndexPath&) { selectRow(item); };
    // Every page-1 load checks for new messages too.
    m_list->onOutcome = [this](const ui::PageRequest&, const ui::PageOutcome& out) {
        if (out.send && !out.send->loadMore && out.send->page == 1) checkNewMessages();
        if (out.showNetworkError && m_menuView) m_menuView->raise();
        // A refused page over an empty list (a new filter's rows were emptied at once) leaves the
        // empty list with its placeholder.
        if (out.refused && this->rows().empty())
            if (auto* empty = emptyView()) empty->setHidden(false);
    };
    showSegment();
}

void ClientMainVC::showSegment()
{
    if (!m_list) return;
    // "已推荐" in month sections, "未推荐" in one list.
    m_list->setSections(m_segment == Recommended ? ClientMonthGroups::sections() : List::Sections{});
    if (auto* empty = m_list->emptyView())
        empty->initWithT(m_segment == Recommended ? texts::emptyRecommended() : texts::emptyNotRecommended());
}

void ClientMainVC::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root) return;
    const QRectF bounds(0, 0, root->width(), root->height());
    if (m_mainTable) m_mainTable->setFrame(bounds);
    if (auto* wifi = networkErrorView()) wifi->setFrame(bounds);
    if (m_menuView)
        m_menuView->setFrame(QRectF(root->width() - kMenuWidth, m_menuShown ? 0 : -kMenuHeight, kMenuWidth, kMenuHeight));
}

void ClientMainVC::viewWillAppear(bool animated)
{
    ui::TabRootScreen::viewWillAppear(animated);
    // Back from a screen it opened whose outcome is still on show ("添加成功", "推荐成功!"): the
    // reload leaves the message its time instead of covering it with its spinner. A message of
    // another tab (a star on the feed) is not the book's: its load shows its spinner.
    const bool backFromOwnScreen = std::exchange(m_ownScreenOpened, false);
    const platform::ProgressHUD::Kind hud = platform::ProgressHUD::kind();
    const bool outcomeOnShow = hud == platform::ProgressHUD::Kind::Success || hud == platform::ProgressHUD::Kind::Error;
    reloadInPlace(backFromOwnScreen && outcomeOnShow);
}

void ClientMainVC::buildBarButtons()
{
    if (m_segment == NotRecommended) {
        initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                          QStringLiteral("add_n.png"), QStringLiteral("add_p.png"), QString());
        nameBarButtons(ui::texts::messagesTitle(), ui::texts::addName());
    } else {
        initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                          QStringLiteral("more01_n.png"), QStringLiteral("more01_p.png"), QString());
        nameBarButtons(ui::texts::messagesTitle(), ui::texts::moreName());
    }
}

void ClientMainVC::segmentSelected()
{
    const Segment chosen = m_segmentedControl && m_segmentedControl->selectedSegmentIndex() == 1 ? NotRecommended
                                                                                                 : Recommended;
    m_segment = chosen;
    // No row of the other list stays on screen, and no late answer of it lands here.
    if (m_list) m_list->clear(currentQuery().filterFields());
    showSegment();
    // The switch's own text shows until the page-1 load puts up its indicator in its place.
    const platform::ProgressHUD::Ticket switching = platform::ProgressHUD::show(texts::segmentLoading());
    if (m_segment == NotRecommended) hideMenu();
    buildBarButtons();
    headerRereshing();
    platform::ProgressHUD::dismiss(switching);
}

void ClientMainVC::headerRereshing(bool quietly)
{
    if (m_segment == NotRecommended) m_filter = ClientStatus::Filter{};
    getData(quietly);
}

void ClientMainVC::reloadInPlace(bool quietly)
{
    if (m_segment == NotRecommended) m_filter = ClientStatus::Filter{};
    if (!m_list) return;
    // The pages the broker has scrolled through come again: the book stays where it was.
    if (quietly) m_list->reloadLoaded(currentQuery().filterFields(), QString());
    else m_list->reloadLoaded(currentQuery().filterFields());
}

ClientListQuery ClientMainVC::currentQuery() const
{
    return ClientListQuery::book(m_segment == Recommended, m_filter);
}

void ClientMainVC::getData(bool quietly)
{
    // The list checks for new messages with every page-1 load.
    if (!m_list) return;
    if (quietly) m_list->refresh(currentQuery().filterFields(), QString());
    else m_list->refresh(currentQuery().filterFields());
}

void ClientMainVC::getMoreData()
{
    if (m_list) m_list->loadMore();
}

void ClientMainVC::checkNewMessages()
{
    QJsonObject fields;
    fields.insert(QStringLiteral("mtype"), QStringLiteral("2"));
    fields.insert(QStringLiteral("lasttime"), NewMessageBadge::lasttime(support::ValidateHelper::readUserDefaultObjectValueForKey(
                                                  QStringLiteral("m_2"))));
    std::weak_ptr<ClientMainVC> weak = weakAs<ClientMainVC>();
    client().postURLRequestWithValuesDictionary(
        fields, QStringLiteral("home/getnewmsgno"),
        [weak](const api::Answer& answer) {
            auto self = weak.lock();
            if (!self) return;
            if (const auto badge = NewMessageBadge::badgeFor(answer))
                if (auto item = self->leftCustomItem()) item->setBadgeValue(*badge);
        },
        // A failed check leaves the badge as it is.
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
        m_keysBeforeMenu = QApplication::focusWidget();
        menu->show();
        menu->raise();
        // Each opening is as the first: no row kept from the last choice, Down starts at the top.
        if (m_menuTable) m_menuTable->clearCurrentRow();
        if (m_menuTable) m_menuTable->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focus = QApplication::focusWidget(); focus && menu->isAncestorOf(focus)) {
        // Back at once, not when the menu has slid away.
        if (m_keysBeforeMenu && m_keysBeforeMenu->isVisible() && !platform::isCovered(m_keysBeforeMenu))
            m_keysBeforeMenu->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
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
    // The rows of the old filter go at once: a page of the new one that is slow, refused or fails
    // never leaves them standing under it.
    if (m_list) m_list->clear(currentQuery().filterFields());
    getData();
}

void ClientMainVC::clientMainNowRecommendWithTag(int tag)
{
    if (tag < 0 || tag >= int(rows().size())) return;
    const ClientListItem item = rows()[size_t(tag)];
    if (item.cid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(texts::recommendDataError());
        return;
    }
    openPropertyPicker(item.cid, item.name);
}

void ClientMainVC::addClientDelegateWithRefresh(bool)
{
    // The form's "添加成功" is on show: the rows come again without covering it.
    reloadInPlace(true);
}

void ClientMainVC::openClientDetail(const QString& cid)
{
    openOwnScreen(std::make_shared<ClientDetailViewController>(cid));
}

void ClientMainVC::openPropertyPicker(const QString& cid, const QString& name)
{
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(cid);
    picker->setLcname(name);
    openOwnScreen(picker);
}

void ClientMainVC::openClientForm(bool asDelegate)
{
    auto form = std::make_shared<NowRecommendViewController>();
    form->setLIsadd(true);
    // As the delegate, this screen reloads after a save (addClientDelegateWithRefresh).
    if (asDelegate) form->setAddClientDelegate(weakAs<ClientMainVC>());
    openOwnScreen(form);
}

void ClientMainVC::openMessages()
{
    auto messages = std::make_shared<ui::InfoViewController>();
    messages->setMtype(QStringLiteral("2"));
    openOwnScreen(messages);
}

void ClientMainVC::openOwnScreen(const std::shared_ptr<platform::ViewController>& screen)
{
    m_ownScreenOpened = true;
    pushHidingTabBar(screen);
}

// ---- The menu's table ----

int ClientMainVC::numberOfRowsInSection(platform::TableView&, int) { return 2; }

platform::TableViewCell* ClientMainVC::cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QString::fromLatin1(kMenuCell));
    cell->imageView()->setImageNamed(path.row == 0 ? QStringLiteral("add_n.png") : QStringLiteral("shaixuan.png"));
    cell->textLabel()->setText(path.row == 0 ? texts::menuAddClient() : texts::menuFilterClients());
    cell->textLabel()->setFontSize(15);
    return cell;
}

qreal ClientMainVC::heightForHeaderInSection(platform::TableView&, int) { return style::kNoHeader; }

qreal ClientMainVC::heightForFooterInSection(platform::TableView&, int) { return style::kNoHeader; }

void ClientMainVC::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.row == 0) addClient(false);
    else openStatusFilter();
}

void ClientMainVC::selectRow(const ClientListItem& item)
{
    hideMenu();
    if (item.cid.isEmpty()) {
        platform::AlertView::create(texts::alertTitle(), texts::rowDataError(), nullptr, texts::ok())->show();
        return;
    }
    openClientDetail(item.cid);
}

}  // namespace clients
