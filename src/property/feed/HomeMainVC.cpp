/*
 * Runs the home feed: sets up the paged list, turns taps into requests or pushed screens, and
 * keeps the hearts in step with the server. viewDidLoad() does the wiring and asks for page 1;
 * from then on the list binder holds the records and the cells are filled from them. A shop toggle
 * leaves in collectActionWithlid() and comes back in getuserAddcollectedhouseWithStatus(), joined
 * by the row tag under which its spinner and building id wait. Changes announced by other screens,
 * and toggles whose answer was lost, reload the pages already loaded.
 */
#include "property/feed/HomeMainVC.h"
#include "ui/UiTexts.h"

#include "api/HttpClient.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/PictureAddress.h"
#include "property/PropertyTexts.h"
#include "property/RecordValues.h"
#include "property/city/CitySelectViewController.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/FeedLogic.h"
#include "property/feed/FeedRow.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"
#include "ui/BrokerActs.h"
#include "ui/InfoViewController.h"
#include "ui/UiStyle.h"

namespace property {

namespace {
constexpr qreal kNavigationBarHeight = 44;
// Row 0 gets tag 99 and row 3 gets 102; nowRecommendActionWithlid() subtracts the same base to get
// back to the row.
constexpr int kTagBase = 99;

void alert(const QString& message)
{
    platform::AlertView::create(screenText(texts::kPrompt), message, nullptr, screenText(texts::kOk), {})->show();
}
}  // namespace

HomeMainVC::HomeMainVC() { setTitle(screenText(texts::kFeedTitle)); }
HomeMainVC::~HomeMainVC() = default;

// The first load and the reloads all start from these fields, so they ask for the same list. The
// send hook in viewDidLoad() reads them back by key, so a key renamed here must be renamed there
// too.
ui::RequestFields HomeMainVC::feedFilter()
{
    return {{QStringLiteral("listtype"), QStringLiteral("1")}, {QStringLiteral("areaid"), QString()},
            {QStringLiteral("housetype"), QStringLiteral("0")}, {QStringLiteral("cid"), QString()},
            {QStringLiteral("iscollected"), QStringLiteral("0")}};
}

// Creates the client at the first request and keeps it for the later ones. The delegate is set at
// the same moment, so no toggle can go out before its answer has somewhere to arrive.
api::HttpClient& HomeMainVC::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<HomeMainVC>());
    }
    return *m_httpClient;
}

void HomeMainVC::viewDidLoad()
{
    setTitle(screenText(texts::kFeedTitle));
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());
    m_table = new platform::TableView(QRectF(0, 0, root->width(), root->height()), platform::TableViewStyle::Plain, root);
    m_table->setBackgroundColor(ui::style::listBackground());
    m_table->show();

    const qreal screenWidth = platform::Application::screenWidth();
    ui::PagedListOptions o;
    o.pageSize = 10;
    o.idKey = QStringLiteral("sid");
    o.check = ui::PagedListOptions::Check::ResultAndErrcode;
    o.alertWhenRefused = true;
    o.alertWhenFailed = true;
    o.rowsOf = [](const QJsonObject& answer) -> std::optional<QJsonArray> {
        // A missing data, or one that is not an object, becomes an empty object here, so a
        // malformed answer ends at nullopt. An empty array is still returned as a page without
        // rows, which keeps the two cases apart.
        const QJsonValue items = answer.value("data").toObject().value("item");
        if (!items.isArray()) return std::nullopt;
        return items.toArray();
    };
    o.refreshHud = screenText(texts::kWait);
    o.loadMoreHud = screenText(texts::kFeedLoadMore);
    o.refreshDateKey = QStringLiteral("table");
    o.headerTexts = {screenText(texts::kPull), screenText(texts::kRelease), screenText(texts::kRefreshing)};
    o.footerTexts = {screenText(texts::kPullUp), screenText(texts::kRelease), screenText(texts::kRefreshing)};
    o.emptyText = screenText(texts::kFeedEmpty);
    o.networkPlaceholder = true;
    o.rowHeight = FeedLogic::rowHeight(screenWidth);

    ui::PagedListBinder<HouseListItem>::RowSettings rows;
    rows.parse = [](const QJsonObject& o) { return std::optional<HouseListItem>(HouseListItem::fromJson(o)); };
    rows.idOf = [](const HouseListItem& row) { return row.sid; };
    m_list = ui::PagedListBinder<HouseListItem>::create(weakAs<HomeMainVC>(), m_table, o, rows);
    m_list->send = [](const ui::PageRequest& r, api::HttpClient& c) {
        c.postHomeHouselistWithareaid(r.field("areaid"), r.field("housetype"), r.field("iscollected"), r.pageIndex(),
                                      r.pageSizeText(), r.field("cid"), r.field("listtype"));
    };
    const std::weak_ptr<HomeMainCellDelegate> self = weakAs<HomeMainVC>();
    // The row's own record holds its shop flag: a toggle updates it, so no later page flips it back.
    auto configure = [self](HomeMainCell& cell, const HouseListItem& row, const platform::IndexPath& path) {
        cell.setTag(path.row + kTagBase);
        cell.setHomeMainCellDelegate(self);
        cell.fill(FeedRow::from(row, row.iscollected));
    };
    // The row height above comes from the same test, so cell and height match: a width of 320
    // gives HomeMainCell at 186 points, 321 gives HomeMain2Cell at 212. Both go under one reuse
    // identifier, which is enough because only one of them is set for a screen.
    if (FeedLogic::narrowRows(screenWidth))
        m_list->setCell<HomeMainCell>(QString::fromLatin1(HomeMainCell::kReuseIdentifier), configure);
    else
        m_list->setCell<HomeMain2Cell>(QString::fromLatin1(HomeMainCell::kReuseIdentifier),
                                       [configure](HomeMain2Cell& cell, const HouseListItem& row,
                                                   const platform::IndexPath& path) { configure(cell, row, path); });
    m_list->onSelect = [this](const HouseListItem& row, const platform::IndexPath&) { rowTapped(row); };

    QPointer<HomeMainVC> guard = this;
    // The table got the root's size once, when it was created; this keeps it filling the root when
    // that size changes.
    connect(root, &platform::View::layoutChanged, this, [guard] {
        if (guard && guard->m_table)
            guard->m_table->setFrame(QRectF(0, 0, guard->view()->width(), guard->view()->height()));
    });

    initCityButton();
    initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                      QString(), QString(), QString());
    // A row's "已有N人推荐" counts the broker's clients recommended to it: when a recommendation
    // reaches a building listed here, the pages loaded are asked again without an indicator: the
    // feed stays as long and where it was, the broker's place in it kept.
    std::weak_ptr<HomeMainVC> weak = weakAs<HomeMainVC>();
    // The handler holds the screen weakly, so the registration does not keep it alive, and a
    // notification that comes after it has gone is dropped.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kClientsRecommended, [weak](const platform::Notification& note) {
            auto self = weak.lock();
            if (!self || !self->m_list || !self->m_list->list().rowWithId(ui::acts::Recommended::from(note).sid)) return;
            self->m_list->reloadLoaded(feedFilter(), QString());
        });
    // A building put into the shop or taken out elsewhere (the distribution picker, the shop page),
    // or its change here whose answer was lost: its heart shows what the server holds.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kShopChanged, [weak](const platform::Notification& note) {
            auto self = weak.lock();
            // The screen skips its own announcements: by the time it posts one, it has already
            // updated the row or started the reload itself.
            if (!self || !self->m_list || note.object == self.get()
                || !self->m_list->list().rowWithId(ui::acts::changedShopBuilding(note)))
                return;
            self->m_list->reloadLoaded(feedFilter(), QString());
        });
    nameBarButtons(ui::texts::messagesTitle(), QString());
    // The first request comes last, when the list has its cells, its send hook and its selection
    // handler.
    getData();
}

// Builds the whole title view anew, because the arrow's place depends on the length of the name.
// It runs at load and again from cityrefresh().
void HomeMainVC::initCityButton()
{
    const FeedLogic::CityTitle title = FeedLogic::cityTitle(textOfStored(QStringLiteral("lcityName")));
    auto* holder = new QWidget();
    holder->resize(200, int(kNavigationBarHeight));
    m_cityButton = new platform::Button(QRectF(0, 0, 200, kNavigationBarHeight), holder);
    m_cityButton->setTitle(title.text);
    m_cityButton->setTitleColor(Qt::black);
    m_cityButton->addTarget([this] { cityselectAction(); });
    auto* arrow = new platform::ImageView(QRectF(title.arrowX, 0, 20, kNavigationBarHeight), holder);
    // At its own 10 × 6 size, centred: drawn to the frame it would stretch into a tall spike.
    arrow->setImage(platform::Image::named(QStringLiteral("xiala")));
    arrow->setContentMode(platform::ImageView::ContentMode::Center);
    // The arrow lies on top of the button, so it must let the mouse through, or a tap on it would
    // not open the picker.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cityArrow = arrow;
    // The old holder takes its button and arrow with it. deleteLater() leaves the deletion to the
    // event loop, so a handler of theirs that is still running can finish.
    if (navigationItem().titleView) navigationItem().titleView->deleteLater();
    navigationItem().titleView = holder;
    navigationItemChanged();
}

void HomeMainVC::cityselectAction()
{
    auto picker = std::make_shared<CitySelectViewController>();
    picker->setDeleage(weakAs<HomeMainVC>());
    pushHidingTabBar(picker);
}

// The title is read from the stored city name, so the new city must be stored before this is
// called.
void HomeMainVC::cityrefresh()
{
    initCityButton();
    getData();
}

void HomeMainVC::getData()
{
    // The list exists only once viewDidLoad() has run; a call before that does nothing.
    if (m_list) m_list->refresh(feedFilter());
}

void HomeMainVC::getMoreData()
{
    if (m_list) m_list->loadMore();
}

void HomeMainVC::rowTapped(const HouseListItem& row)
{
    // The detail screen is opened by building id alone, so a row without one shows an error
    // instead.
    if (row.sid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(screenText(texts::kDataError));
        return;
    }
    auto detail = std::make_shared<BuldingDetailViewController>(row.sid);
    // The full picture, for the share.
    detail->setShreImage(pictureAddress(row.imgurl));
    pushHidingTabBar(detail);
}

void HomeMainVC::collectActionWithlid(const QString& lid, int ltag)
{
    // A row without a building id cannot be put in the shop.
    if (lid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(screenText(texts::kDataError));
        return;
    }
    const HouseListItem* row = m_list ? m_list->list().rowWithId(lid) : nullptr;
    // The direction comes from the record, not from the heart on screen: a row already in the shop
    // asks for removal, while one that is not, or an id not found in the list, asks for adding.
    const bool add = !(row && row->iscollected);
    // The answer echoes the tag (not the house id when the exchange failed): it ends this spinner.
    m_collectHuds.emplace(ltag, platform::ProgressHUD::show(screenText(texts::kWait)));
    // Both maps accept several entries under one tag, so two quick taps on the same row keep two
    // spinners and two ids, and each answer takes out one of each.
    m_collectSids.emplace(ltag, lid);
    client().postuserAddcollectedhouseWithhouseId(lid, ltag, add);
}

// Ends one shop toggle. The spinner and the waiting id are taken out first, so no outcome leaves
// them behind. After that a lost answer reloads the loaded pages, a refusal only shows the
// server's message, and a success changes the one record without a new request.
void HomeMainVC::getuserAddcollectedhouseWithStatus(bool status, const api::Answer& result, int ltag,
                                                    const QString& houseId, bool addorrm)
{
    if (const auto it = m_collectHuds.find(ltag); it != m_collectHuds.end()) {
        platform::ProgressHUD::dismiss(it->second);
        m_collectHuds.erase(it);
    }
    QString sid = houseId;
    if (const auto it = m_collectSids.find(ltag); it != m_collectSids.end()) {
        // The id in the answer comes first; the one noted at the tap fills in only when the answer
        // has none.
        if (sid.isEmpty()) sid = it->second;
        m_collectSids.erase(it);
    }
    if (!status || !result) {
        // Whether the server made the change is unknown: the feed, and every screen that shows the
        // shop, ask again, as after a change that went through.
        alert(status ? QString() : screenText(texts::kNetworkError));
        if (m_list) m_list->reloadLoaded(feedFilter(), QString());
        ui::acts::postShopChanged(this, sid);
    } else if (support::Values::intValue(result->value("result")) != 1) {
        alert(support::ValidateHelper::judgeisNSStringNull(result->value("message"), 1));
    } else {
        platform::ProgressHUD::showSuccessWithStatus(
            screenText(addorrm ? texts::kAddedToShop : texts::kRemovedFromShop));
        if (m_list) {
            // The row is found by its building id: it may have moved since the tap.
            auto& list = m_list->list();
            if (const HouseListItem* row = list.rowWithId(houseId)) {
                // The list gives out its rows as const, so the flag is changed on a copy, which
                // then replaces the record under the same id.
                HouseListItem changed = *row;
                changed.iscollected = addorrm;
                list.replaceRow(houseId, changed);
            }
        }
        ui::acts::postShopChanged(this, houseId);
    }
    // The rows follow their records whatever happened.
    if (m_table) m_table->reloadData();
}

void HomeMainVC::nowRecommendActionWithlid(const QString& lid, int ltag)
{
    const HouseListItem* row = nullptr;
    if (m_list) {
        row = m_list->list().rowWithId(lid);
        // The id is tried first because it still fits when rows have moved since the cell was
        // filled. The tag is the fallback and counts by position: 102 - 99 is row 3.
        if (!row) row = m_list->list().rowAt(ltag - kTagBase);
    }
    // houseid is a separate field from sid, and the recommend screen is given both; a row without
    // houseid gets an error, even when its sid is there.
    if (!row || row->houseid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(screenText(texts::kRecommendDataError));
        return;
    }
    // The screen is made by an installed hook. When no hook is set, or it returns no screen, the
    // tap does nothing.
    const auto& make = ClientScreenHooks::installed().recommendClients;
    if (!make) return;
    if (auto screen = make(RecommendClientsArgs{row->housename, row->houseid, row->sid})) pushHidingTabBar(screen);
}

void HomeMainVC::leftBarBtnAction(platform::Button*)
{
    // The badge is cleared as the messages open; viewDidAppear() asks for a fresh count when the
    // broker comes back.
    if (auto item = leftCustomItem()) item->setBadgeValue(QString());
    auto messages = std::make_shared<ui::InfoViewController>();
    messages->setMtype(QStringLiteral("1"));
    pushHidingTabBar(messages);
}

void HomeMainVC::askNewMessageCount()
{
    QJsonObject values;
    values.insert("mtype", QStringLiteral("1"));
    values.insert("lasttime", textOfStored(QStringLiteral("m_1")));
    std::weak_ptr<HomeMainVC> weak = weakAs<HomeMainVC>();
    client().postURLRequestWithValuesDictionary(
        values, QStringLiteral("home/getnewmsgno"),
        [weak](const api::Answer& answer) {
            // The answer may arrive after the screen has gone, and is then dropped.
            auto self = weak.lock();
            if (!self) return;
            if (const auto badge = FeedLogic::newMessageBadge(answer))
                if (auto item = self->leftCustomItem()) item->setBadgeValue(*badge);
        },
        [](const api::HttpError&) {});
}

void HomeMainVC::viewDidAppear(bool animated)
{
    ui::TabRootScreen::viewDidAppear(animated);
    // Asked at every appearance, not just at load, so the badge is renewed on the way back from
    // another tab or a pushed screen.
    askNewMessageCount();
}

}  // namespace property
