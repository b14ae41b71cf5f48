/*
 * Loads one building by m_lsid and shows it as a table whose rows come from DetailLayout: the
 * callbacks look up a row's kind and height in m_layout and its content in m_record. loaded()
 * replaces both and adjusts m_current before it reloads the table, so the three agree. A load that
 * fails covers the table with m_bgView and its retry button, but a failed quiet reload keeps a
 * building already shown. Alongside, the screen listens for newly recommended clients and keeps
 * the device position as the start of a route.
 */
#include "property/detail/BuldingDetailViewController.h"

#include "api/HttpClient.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/lists/ScrollView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/DialAlert.h"
#include "property/PictureAddress.h"
#include "property/PropertyStyle.h"
#include "property/PropertyTexts.h"
#include "property/RecordValues.h"
#include "property/detail/AlreadyTableViewCell.h"
#include "property/detail/DetailLinks.h"
#include "property/detail/DetailTexts.h"
#include "property/detail/DetailViewController.h"
#include "property/detail/InfoTableViewCell.h"
#include "property/detail/NewMovingViewController.h"
#include "property/detail/NewsTableViewCell.h"
#include "property/detail/PropertyDetails7Cell.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/detail/TtPicTableViewCell.h"
#include "property/maps/LocationManager.h"
#include "property/maps/RouteSheet.h"
#include "property/maps/SurroundInfoViewController.h"
#include "support/Values.h"
#include "ui/BrokerActs.h"
#include "ui/CustomTabBarController.h"
#include "ui/HtmlViewController.h"
#include "ui/RemoteImage.h"
#include "ui/UiStyle.h"

#include <QLoggingCategory>
#include <QUrl>
#include <algorithm>

namespace property {

namespace {
Q_LOGGING_CATEGORY(lcDetail, "qorv.property", QtInfoMsg)

constexpr qreal kBottomBarHeight = 50;
constexpr int kHouseTypePictureSize = 6;

// Row kinds, one reuse identifier each, so a reused cell keeps only views of its own kind. The
// cells of their own class are known by their class's name.
QString identifierFor(DetailRow kind)
{
    switch (kind) {
    case DetailRow::Carousel: return QStringLiteral("TtPicTableViewCell");
    case DetailRow::Commission: return QString::fromLatin1(AlreadyTableViewCell::kReuseIdentifier);
    case DetailRow::Facts: return QString::fromLatin1(InfoTableViewCell::kReuseIdentifier);
    case DetailRow::Rules: return QStringLiteral("PointCell");
    case DetailRow::News: return QString::fromLatin1(NewsTableViewCell::kReuseIdentifier);
    case DetailRow::Map: return QString::fromLatin1(PropertyDetails7Cell::kReuseIdentifier);
    // A plain kind is named by its enum value, for example "detail7" for value 7, so two plain
    // kinds do not share cells. Registering and dequeuing both go through this function and cannot
    // drift apart.
    default: return QStringLiteral("detail%1").arg(int(kind));
    }
}

// Finds the named label in the holder or makes it there, so filling a reused cell again does not
// stack a second label on the first. Without a holder the label goes into the cell's content view.
// The caller sets the text on each fill, since a found label still has its old one.
platform::Label* labelIn(platform::TableViewCell& cell, const QString& name, const QRectF& frame,
                         QWidget* holder = nullptr)
{
    if (!holder) holder = cell.contentView();
    auto* label = holder->findChild<platform::Label*>(name);
    if (!label) {
        label = new platform::Label(frame, holder);
        label->setObjectName(name);
        label->setFontSize(15);
        label->show();
    }
    // A found label is framed again too, because the table's width may have changed since it was
    // made.
    label->setFrame(frame);
    return label;
}
}  // namespace

BuldingDetailViewController::BuldingDetailViewController(const QString& lsid) : m_lsid(lsid)
{
    setTitle(screenText(texts::kDetailTitle));
    // The layout of an empty record gives the table callbacks something valid to look rows up in
    // before the first answer.
    m_layout = DetailLayout::forRecord(BuildingDetailRecord{});
}

BuldingDetailViewController::~BuldingDetailViewController() = default;

// Builds the views, then starts the request, the observer and the locating. The table stays hidden
// and the buttons disabled until loaded() has a record. Every row kind the layout can produce
// needs its cell registered here, because cellForRowAtIndexPath() uses the dequeued cell without a
// null check.
void BuldingDetailViewController::viewDidLoad()
{
    setTitle(screenText(texts::kDetailTitle));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(),
                                      screenText(texts::kShareButton));
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());
    m_table = new platform::TableView(QRectF(0, 0, root->width(), root->height() - kBottomBarHeight),
                                      platform::TableViewStyle::Grouped, root);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(identifierFor(DetailRow::Carousel), [] { return new TtPicTableViewCell(); });
    m_table->registerCell(identifierFor(DetailRow::Commission), [] { return new AlreadyTableViewCell(); });
    m_table->registerCell(identifierFor(DetailRow::Facts), [] { return new InfoTableViewCell(); });
    m_table->registerCell(identifierFor(DetailRow::Rules), [] { return new PointCell(); });
    m_table->registerCell(identifierFor(DetailRow::News), [] { return new NewsTableViewCell(); });
    m_table->registerCell(identifierFor(DetailRow::Map), [] { return new PropertyDetails7Cell(); });
    // The other rows are plain cells, of the value-1 style where the row shows a value beside
    // its title.
    for (const DetailRow kind : {DetailRow::MyRecommended, DetailRow::Phone, DetailRow::NoNews, DetailRow::NewsHeader,
                                 DetailRow::MoreNews, DetailRow::NoHouseTypes, DetailRow::CategoryButtons,
                                 DetailRow::HouseTypeStrip, DetailRow::NoLocation, DetailRow::DriveRoute}) {
        const bool value1 = kind == DetailRow::MoreNews || kind == DetailRow::NoHouseTypes || kind == DetailRow::NoLocation ||
                            kind == DetailRow::DriveRoute || kind == DetailRow::CategoryButtons;
        const QString id = identifierFor(kind);
        // The identifier and the style are captured by value: the cell is made later, when the
        // loop variables are gone.
        m_table->registerCell(id, [id, value1] {
            return new platform::TableViewCell(value1 ? platform::TableViewCellStyle::Value1
                                                      : platform::TableViewCellStyle::Default,
                                               id);
        });
    }
    m_table->hide();

    auto* bar = new platform::View(QRectF(0, root->height() - kBottomBarHeight, root->width(), kBottomBarHeight), root);
    m_bottomBar = bar;
    bar->setBackgroundColor(Qt::white);
    // The two buttons share the bar with gaps of 10: on a root 320 wide they cover x 10 to 155 and
    // 165 to 310. layoutViews() repeats these numbers, so change both together.
    m_recommendButton = new platform::Button(QRectF(10, 7, root->width() / 2 - 15, 36), bar);
    m_recommendButton->setTitle(screenText(texts::kRecommendButton));
    m_recommendButton->setTitleColor(Qt::white);
    m_recommendButton->setBackgroundColor(style::red());
    m_recommendButton->setCornerRadius(4);
    m_recommendButton->addTarget([this] { nowRecommendAction(); });
    m_carButton = new platform::Button(QRectF(root->width() / 2 + 5, 7, root->width() / 2 - 15, 36), bar);
    m_carButton->setTitle(screenText(texts::kCarButton));
    m_carButton->setTitleColor(Qt::white);
    m_carButton->setBackgroundColor(ui::style::accent());
    m_carButton->setCornerRadius(4);
    m_carButton->addTarget([this] { contactCarAction(); });
    bar->show();

    // Created after the table and with the same frame, so the failure view covers the table and
    // leaves the bottom bar visible.
    m_bgView = new platform::View(QRectF(0, 0, root->width(), root->height() - kBottomBarHeight), root);
    m_bgView->setBackgroundColor(ui::style::listBackground());
    m_resetBtn = new platform::Button(QRectF(root->width() / 2 - 60, 160, 120, 40), m_bgView);
    m_resetBtn->setTitle(screenText(texts::kRetry));
    m_resetBtn->setTitleColor(ui::style::accent());
    m_resetBtn->setBorder(1, ui::style::accent());
    m_resetBtn->setCornerRadius(4);
    m_resetBtn->addTarget([this] { resetPostAction(); });
    m_bgView->hide();
    // The screen is loaded at the window's size and then given the space between the navigation
    // bar and the tab bar, which grows again once the tab bar has slid away: follow every change,
    // or the bottom bar floats above the window's edge.
    QPointer<BuldingDetailViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    // Called once by hand, since the connection above reports only later changes.
    layoutViews();

    // Nothing can act on the building before its record has come.
    setButtonsEnabled(false);
    post();
    // Clients recommended to this building (from its own 立即推荐, or a client's picker) change
    // its count of recommended clients: ask again, without an indicator over the success message.
    std::weak_ptr<BuldingDetailViewController> weak = weakAs<BuldingDetailViewController>();
    // Both the observer and the callback hold the screen weakly, so the subscription does not keep
    // it alive. The notice may be about another building, hence the comparison of its sid with
    // m_lsid.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kClientsRecommended, [weak](const platform::Notification& note) {
            auto screen = weak.lock();
            if (screen && ui::acts::Recommended::from(note).sid == screen->m_lsid) screen->post(true);
        });
    // Locating starts with the screen, so that a position may already be there when the broker
    // asks for a route.
    auto& lm = LocationManager::shareLocationManger();
    lm.setDelegate(weakAs<BuldingDetailViewController>());
    lm.locationService().startUserLocationService();
}

// Places the table, the failure view and the bottom bar for the current root size. Each view is
// checked, as it may not exist yet or may have gone.
void BuldingDetailViewController::layoutViews()
{
    // viewIfLoaded() is used so that a layout pass does not itself load the view.
    platform::View* root = viewIfLoaded();
    if (!root) return;
    const qreal w = root->width();
    // A root 600 high gives the table 550 and puts the bar at y 550. The lower bound of 0 keeps
    // the height from turning negative while the root is lower than the bar.
    const qreal above = std::max<qreal>(0, root->height() - kBottomBarHeight);
    if (m_table) m_table->setFrame(QRectF(0, 0, w, above));
    if (m_bgView) m_bgView->setFrame(QRectF(0, 0, w, above));
    if (m_resetBtn) m_resetBtn->setFrame(QRectF(w / 2 - 60, 160, 120, 40));
    if (m_bottomBar) m_bottomBar->setFrame(QRectF(0, above, w, kBottomBarHeight));
    if (m_recommendButton) m_recommendButton->setFrame(QRectF(10, 7, w / 2 - 15, 36));
    if (m_carButton) m_carButton->setFrame(QRectF(w / 2 + 5, 7, w / 2 - 15, 36));
}

void BuldingDetailViewController::setButtonsEnabled(bool on)
{
    if (m_recommendButton) m_recommendButton->setEnabled(on);
    if (m_carButton) m_carButton->setEnabled(on);
}

// Requests the record and sends both outcomes to loaded(). A quiet request shows no spinner and,
// if it fails, leaves a shown building in place.
void BuldingDetailViewController::post(bool quiet)
{
    // Ticket 0 stands for no spinner, and loaded() also reads it as the sign of a quiet request.
    // The ticket travels with the callbacks instead of in a member, so overlapping requests each
    // end their own.
    const platform::ProgressHUD::Ticket hud = quiet ? 0 : platform::ProgressHUD::show(screenText(texts::kDetailLoading));
    if (!m_httpClient) m_httpClient = api::HttpClient::create();
    QJsonObject values;
    values.insert("sid", m_lsid);
    auto self = sharedAs<BuldingDetailViewController>();
    // The request holds the screen until it has answered, so its indicator always ends; the answer
    // ends only its own spinner, never that of the screen the broker went on to.
    m_httpClient->postURLRequestWithValuesDictionary(
        values, QStringLiteral("home/housedetail"),
        [self, hud](const api::Answer& answer) { self->loaded(hud, answer, true); },
        [self, hud](const api::HttpError&) { self->loaded(hud, std::nullopt, false); });
}

// The common end of every request. A transport error, a refusal and unusable data all become an
// empty record, so one branch handles failure. On success the record, the layout and the chosen
// category are brought up to date before the table reloads, because its callbacks read all three.
void BuldingDetailViewController::loaded(platform::ProgressHUD::Ticket hud, const api::Answer& answer, bool ok)
{
    platform::ProgressHUD::dismiss(hud);
    auto record = ok ? BuildingDetailRecord::fromAnswer(answer) : std::nullopt;
    // A quiet reload that failed leaves the building shown as it was.
    if (!record && !hud && m_record) return;
    if (!record) {
        if (m_bgView) {
            // Shown and raised, so that it lies above the table even if that was shown before.
            m_bgView->show();
            m_bgView->raise();
        }
        setButtonsEnabled(false);
        return;
    }
    m_record = std::move(record);
    // Derived from the stored record, so row lookups and cell contents describe the same building
    // data.
    m_layout = DetailLayout::forRecord(*m_record);
    // A reload may bring fewer categories than the one chosen.
    m_current = DetailLayout::clampCategory(m_current, m_record->housecategory);
    if (m_bgView) m_bgView->hide();
    setButtonsEnabled(true);
    if (m_table) {
        m_table->show();
        m_table->reloadData();
    }
}

// The retry: the failure view goes first, and a second failure in loaded() brings it back.
void BuldingDetailViewController::resetPostAction()
{
    if (m_bgView) m_bgView->hide();
    post();
}

// Ignores a null screen, so the callers can pass on what a hook returns without testing it
// themselves.
void BuldingDetailViewController::pushScreen(const std::shared_ptr<platform::ViewController>& screen)
{
    if (!screen) return;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// Remembers the tab of the rules row in the screen, since a cell may be made afresh: 1 is the
// selling points, any other value counts as the rules. The value decides the row's disclosure mark
// and whether a tap opens anything.
void BuldingDetailViewController::pointDelegateWithResult(int result) { m_rownumber = result == 1 ? 1 : 0; }

qreal BuldingDetailViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    const DetailRowSpec* spec = m_layout.row(path.section, path.row);
    // A path the layout does not know gets the plain row height of 44.
    return spec ? spec->height : 44;
}

platform::TableViewCell* BuldingDetailViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                            const platform::IndexPath& path)
{
    const DetailRowSpec* spec = m_layout.row(path.section, path.row);
    // No layout entry means no cell; the kind is needed even to choose the identifier.
    if (!spec) return nullptr;
    auto* cell = table.dequeueReusableCell(identifierFor(spec->kind));
    // Stands in while there is no record, so the cases below can read r without null checks. It
    // lives until the end of the call, as r may refer to it.
    const BuildingDetailRecord empty;
    const BuildingDetailRecord& r = m_record ? *m_record : empty;
    const qreal W = table.width();
    // The cells of their own class lay out their own views; the plain rows use the title label.
    const bool ownClass = spec->kind == DetailRow::Carousel || spec->kind == DetailRow::Commission ||
                          spec->kind == DetailRow::Facts || spec->kind == DetailRow::Rules ||
                          spec->kind == DetailRow::News || spec->kind == DetailRow::Map;
    // Null for cells of their own class. A case below that uses text must therefore belong to a
    // plain kind; adding such a kind to the list above would make it dereference null.
    platform::Label* text = ownClass ? nullptr : cell->textLabel();
    if (text) {
        // Reused cells keep their last look, so font, colour and accessory return to the defaults
        // here and the cases change what differs.
        text->setFontSize(14);
        text->setTextColor(style::darkText());
    }
    cell->setAccessoryType(platform::TableViewCellAccessory::None);
    switch (spec->kind) {
    case DetailRow::Carousel:
        if (auto* carousel = dynamic_cast<TtPicTableViewCell*>(cell)) carousel->initWithImageArray(r.carouselArray());
        break;
    case DetailRow::Commission:
        if (auto* commission = dynamic_cast<AlreadyTableViewCell*>(cell)) commission->initWithInformationArray(r.infoArray());
        break;
    case DetailRow::MyRecommended:
        text->setFontSize(15);
        text->setText(screenText(texts::kMyRecommended));
        cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        {
            // On the row itself, beside the disclosure mark: its content view ends before the
            // mark and would cut the count's last character.
            auto* count = labelIn(*cell, QStringLiteral("customNum"), QRectF(W - 80, 0, 50, 44), cell);
            // On a table 320 wide the label covers x 240 to 290. Right alignment keeps the last
            // character at the same place beside the mark, however long the count is.
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            count->setTextColor(style::lightGreyText());
            count->setText(r.customNumText());
        }
        break;
    case DetailRow::Facts:
        if (auto* facts = dynamic_cast<InfoTableViewCell*>(cell)) facts->initWithInformationArray(r.thArray());
        break;
    case DetailRow::Phone:
        text->setFontSize(15);
        text->setTextColor(style::lightGreyText());
        text->setText(screenText(texts::kPhone));
        cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        // The number starts right of the row's title: on a table 320 wide it has x 80 to 270.
        labelIn(*cell, QStringLiteral("tel"), QRectF(80, 0, W - 130, 44))->setText(r.telephone);
        break;
    case DetailRow::Rules:
        if (auto* rules = dynamic_cast<PointCell*>(cell)) {
            rules->initViewDct(r.activityRule);
            rules->initViewWithSellPoint(r.housesellingpoint.isEmpty() ? screenText(texts::kNone)
                                                                       : r.housesellingpoint);
            rules->sellPointLab()->setFontSize(15);
            rules->setDelegate(weakAs<BuldingDetailViewController>());
            // A cell made afresh starts on the rules tab: show the tab the screen has.
            const bool sellingPoints = rules->view1()->isHidden();
            // A hidden view1 means the cell shows the selling points. The tab action runs only
            // when cell and screen disagree: a fresh cell on the rules while m_rownumber is 1 gets
            // rightBtnAction(), and a matching cell is left alone.
            if (sellingPoints != (m_rownumber == 1)) {
                if (m_rownumber == 1) rules->rightBtnAction();
                else rules->leftBtnAction();
            }
            // The mark follows the tap: didSelectRowAtIndexPath() opens the rules page only while
            // m_rownumber is 0.
            cell->setAccessoryType(m_rownumber == 0 ? platform::TableViewCellAccessory::DisclosureIndicator
                                                    : platform::TableViewCellAccessory::None);
        }
        break;
    case DetailRow::NoNews:
        text->setTextColor(style::lightGreyText());
        text->setText(screenText(texts::kNoNews));
        break;
    case DetailRow::NewsHeader:
        text->setText(screenText(texts::kLatestNews));
        break;
    case DetailRow::News:
        cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        if (auto* news = dynamic_cast<NewsTableViewCell*>(cell)) news->initWithInformationArray(r.newsArray());
        break;
    case DetailRow::MoreNews:
        text->setText(screenText(texts::kMoreNews));
        cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        break;
    case DetailRow::NoHouseTypes:
        text->setTextColor(style::lightGreyText());
        text->setText(screenText(texts::kNoHouseTypes));
        break;
    case DetailRow::CategoryButtons:
        fillCategoryRow(*cell);
        break;
    case DetailRow::HouseTypeStrip:
        fillHouseTypeRow(*cell);
        break;
    case DetailRow::NoLocation:
        text->setTextColor(style::lightGreyText());
        text->setText(screenText(texts::kNoLocation));
        break;
    case DetailRow::Map:
        if (auto* map = dynamic_cast<PropertyDetails7Cell*>(cell)) fillMapRow(*map);
        break;
    case DetailRow::DriveRoute:
        cell->imageView()->setImageNamed(QStringLiteral("nh_bmk_car"));
        text->setText(screenText(texts::kDriveRoute));
        cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        break;
    }
    return cell;
}

// Builds the category strip anew on each fill, so its titles, selection and width follow the
// current record and m_current.
void BuldingDetailViewController::fillCategoryRow(platform::TableViewCell& cell)
{
    // A tap on one of these buttons leads through housetypeSelect() to a table reload and can come
    // back here while the button's handler is still running. deleteLater() leaves the old strip
    // alive until control returns to the event loop; deleting it at once could destroy the button
    // in the middle of its own call.
    if (m_categoryStrip) m_categoryStrip->deleteLater();
    const qreal W = m_table ? m_table->width() : view()->width();
    // Categories past the fourth lie beyond the right edge: the row scrolls to reach them.
    m_categoryStrip = new platform::ScrollView(QRectF(0, 0, W, 44), cell.contentView());
    // The conditional yields a temporary vector, and binding it to a const reference keeps it
    // alive until the end of the function.
    const auto& categories = m_record ? m_record->housecategory : std::vector<HouseCategory>{};
    const auto buttons = DetailLayout::categoryButtons(categories, W);
    // The content is at least as wide as the row and grows with the buttons: at width 320, a
    // button at x 320 with width 80 makes it 400, so the strip scrolls.
    qreal right = W;
    for (const auto& b : buttons) {
        auto* button = new platform::Button(QRectF(b.x, 0, b.width, 44), m_categoryStrip);
        // b.index is the category's place in housecategory, not the button's place in the strip;
        // the two differ once a category without a caption has been left out.
        button->setTitle(categories[size_t(b.index)].cname);
        button->setTitleColor(Qt::darkGray);
        button->setTitleColor(Qt::red, platform::Button::Selected);
        button->setTag(666 + b.index);
        button->setSelected(b.index == m_current);
        // Copied so that the handler keeps the number itself and not a reference to the loop's b.
        const int index = b.index;
        button->addTarget([this, index] { housetypeSelect(index); });
        right = std::max(right, b.x + b.width);
    }
    m_categoryStrip->setContentSize(QSizeF(right, 44));
    m_categoryStrip->show();
}

// Builds one tile per house type of the chosen category, 160 points wide, in a strip that scrolls
// sideways. Like the category strip it is replaced on each fill, so choosing another category
// shows that category's types after the reload.
void BuldingDetailViewController::fillHouseTypeRow(platform::TableViewCell& cell)
{
    if (m_secr) m_secr->deleteLater();
    const qreal W = m_table ? m_table->width() : view()->width();
    m_secr = new platform::ScrollView(QRectF(0, 0, W, 150), cell.contentView());
    m_secr->setPagingEnabled(true);
    std::vector<HouseTypeItem> items;
    // Covers a missing record and a record without categories, where even index 0 is out of range;
    // the strip then stays empty.
    if (m_record && m_current < int(m_record->housecategory.size()))
        items = m_record->housecategory[size_t(m_current)].housetypes;
    // Five house types give a content width of 800, so each tile has its full 160 points whatever
    // the table's width.
    m_secr->setContentSize(QSizeF(qreal(items.size()) * 160, 150));
    for (size_t i = 0; i < items.size(); ++i) {
        auto* item = new platform::View(QRectF(160.0 * qreal(i), 0, 160, 150), m_secr);
        auto* picture = new platform::ImageView(QRectF(5, 0, 150, 100), item);
        // A floor plan is shown whole and undistorted, whatever its proportions.
        picture->setContentMode(platform::ImageView::ContentMode::AspectFit);
        picture->setImageNamed(QStringLiteral("default_image1"));
        const QString url = pictureAddress(items[i].timg, kHouseTypePictureSize);
        if (!url.isEmpty()) ui::RemoteImage::setImageWithURL(picture, QUrl(url), picture);
        // Two lines under the picture: "A户型 1室1厅1卫,67平米" is wider than it, and the area
        // must show. A line breaks between the caption's words, never inside one ("平米" alone).
        auto* caption = new platform::Label(QRectF(5, 100, 150, 50), item);
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setFontSize(15);
        caption->setNumberOfLines(2);
        caption->setTextInParts(items[i].captionParts());
        // Created last, this untitled button lies over both the picture and the caption, so a tap
        // on either opens the house type.
        auto* tap = new platform::Button(QRectF(5, 0, 150, 150), item);
        tap->setObjectName(QStringLiteral("houseType%1").arg(i));
        const int index = int(i);
        // The index counts within the category shown; request() looks it up again under m_current.
        tap->addTarget([this, index] { request(index); });
    }
    m_secr->show();
}

// Moves the screen's single map into the cell being filled and marks the building on it. The steps
// after the creation run on every fill, so they also serve a row that was reused or a record that
// was reloaded.
void BuldingDetailViewController::fillMapRow(PropertyDetails7Cell& cell)
{
    const qreal W = m_table ? m_table->width() : view()->width();
    // The screen's map, lent to the row that shows it (made again if a row it lay in has gone).
    if (!m_mapView) {
        m_mapView = new platform::View(QRectF(0, 0, W, 170), cell.lapView());
        m_mapView->setObjectName(QStringLiteral("mapView"));
        m_map = new platform::MapView(QRectF(0, 0, W, 170), m_mapView);
        m_map->setObjectName(QStringLiteral("lmkMapView"));
        // The map only shows where the building is; a tap on the row opens the surroundings.
        m_map->setScrollEnabled(false);
        m_map->setZoomEnabled(false);
        m_map->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_mapView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_map->show();
        // An old pin belonged to the map that has gone; it is dropped so that the new map is not
        // asked to remove it.
        m_pin.reset();
    }
    // The cell being filled may differ from the one the map lies in, so the map is moved and not
    // made a second time.
    if (m_mapView->parentWidget() != cell.lapView()) m_mapView->setParent(cell.lapView());
    m_mapView->setFrame(QRectF(0, 0, W, 170));
    m_map->setGeometry(0, 0, int(W), 170);
    // QWidget::setParent() hides the widget it moves, so the map has to be shown again afterwards.
    m_mapView->show();
    m_map->setDelegate(weakAs<BuldingDetailViewController>());
    // The previous pin is taken off first, or each fill would add another one. A record without a
    // position then leaves the map without a pin.
    if (m_pin) m_map->removeAnnotation(m_pin);
    m_pin.reset();
    if (!m_record || !m_record->hasLocation()) return;
    m_pin = std::make_shared<platform::PointAnnotation>();
    // hasLocation() has already checked that both texts are numbers, so neither conversion works
    // on an empty text.
    m_pin->coordinate = platform::Coordinate{support::Values::doubleValue(QJsonValue(m_record->latitude)),
                                             support::Values::doubleValue(QJsonValue(m_record->longitude))};
    m_pin->title = m_record->hname;
    m_map->setCenterCoordinate(m_pin->coordinate);
    m_map->setZoomLevel(14);
    m_map->addAnnotation(m_pin);
}

platform::AnnotationView* BuldingDetailViewController::viewForAnnotation(
    platform::MapView&, const std::shared_ptr<platform::PointAnnotation>& annotation)
{
    auto* pin = new platform::AnnotationView(annotation, QStringLiteral("annotationView"));
    pin->setImageNamed(QStringLiteral("location2"));
    return pin;
}

// Stores the category chosen by its place in housecategory, kept within the record's range. The
// reload then updates the highlighted button and the house type strip together, since both rows
// read m_current while they are filled.
void BuldingDetailViewController::housetypeSelect(int index)
{
    if (!m_record) return;
    m_current = DetailLayout::clampCategory(index, m_record->housecategory);
    if (m_table) m_table->reloadData();
}

// Opens the page of one house type of the current category. Both indexes are checked against the
// present record, because a tile's handler keeps only a number and the record may have been
// replaced by a reload since.
void BuldingDetailViewController::request(int houseTypeIndex)
{
    if (!m_record || m_current >= int(m_record->housecategory.size())) return;
    const auto& types = m_record->housecategory[size_t(m_current)].housetypes;
    if (houseTypeIndex < 0 || houseTypeIndex >= int(types.size())) return;
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setUrlString(DetailLinks::houseTypePage(types[size_t(houseTypeIndex)].tid));
    page->setTitle(screenText(texts::kHouseTypePage));
    pushScreen(page);
}

// Looks up the tapped row's kind in the layout and opens what belongs to it. The row is deselected
// first, so no early return leaves it highlighted; without a record the tap ends there.
void BuldingDetailViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    const DetailRowSpec* spec = m_layout.row(path.section, path.row);
    if (!spec || !m_record) return;
    switch (spec->kind) {
    case DetailRow::MyRecommended:
        // The client list is asked for by the record's hid, so an empty one ends in a message. If
        // no hook is installed for that screen, the tap does nothing.
        if (m_record->hid.isEmpty())
            platform::ProgressHUD::showErrorWithStatus(screenText(texts::kRecommendedDataError));
        else if (const auto& make = ClientScreenHooks::installed().recommendedClients)
            pushScreen(make(RecommendedClientsArgs{m_record->hid, m_record->hnameRaw}));
        break;
    case DetailRow::Phone:
        call();
        break;
    case DetailRow::Rules: {
        // The selling-points tab has nothing further to open.
        if (m_rownumber != 0) break;
        auto rules = std::make_shared<DetailViewController>();
        rules->initWithCont(m_lsid);
        pushScreen(rules);
        break;
    }
    case DetailRow::News:
        openNewsPage();
        break;
    case DetailRow::MoreNews: {
        auto news = std::make_shared<NewMovingViewController>();
        // The news list takes the id found in the record, while the rules page above takes m_lsid,
        // the id this screen was opened with.
        news->setLnid(textOf(m_record->hidRaw));
        pushScreen(news);
        break;
    }
    case DetailRow::Map:
        openSurroundings();
        break;
    case DetailRow::DriveRoute:
        chooseNavigation();
        break;
    default:
        // The no-location row stays put: a map of 0,0 would show the wrong place.
        break;
    }
}

void BuldingDetailViewController::call()
{
    // The number goes over as the record holds it, which is an empty text when the answer had
    // none.
    if (m_record) DialAlert::show(m_record->telephone);
}

void BuldingDetailViewController::openNewsPage()
{
    // The page address is built from the article's nid, so a digest with a title but no id can be
    // shown in the row but not opened.
    if (!m_record || !m_record->stnew || m_record->stnew->nid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(screenText(texts::kNewsUnavailable));
        return;
    }
    pushScreen(std::make_shared<ShopHtmlViewController>(m_record->stnew->ntitle, DetailLinks::newsPage(m_record->stnew->nid)));
}

void BuldingDetailViewController::openSurroundings()
{
    if (!m_record || !m_record->hasLocation()) return;
    auto map = std::make_shared<SurroundInfoViewController>();
    map->setTitle(screenText(texts::kSurroundings));
    // X takes the latitude and Y the longitude, so the order must not follow the usual x, y habit.
    // Near 116 a float moves in steps of about 0.000008 degrees, which is less than a metre on the
    // ground.
    map->setX(float(support::Values::doubleValue(QJsonValue(m_record->latitude))));
    map->setY(float(support::Values::doubleValue(QJsonValue(m_record->longitude))));
    pushScreen(map);
}

void BuldingDetailViewController::chooseNavigation()
{
    if (!m_record || !m_record->hasLocation()) return;
    // Stays empty until the location manager has reported a position, so RouteSheet must be able
    // to do without a start.
    std::optional<platform::Coordinate> from;
    if (m_deviceLocation) from = platform::Coordinate{m_deviceLocation->first, m_deviceLocation->second};
    RouteSheet::show(m_record->latitude, m_record->longitude, from);
}

void BuldingDetailViewController::rightBarBtnAction(platform::Button*)
{
    // The share names the building: it waits for the record.
    if (!m_record) return;
    const QString markCode = textOfStored(QStringLiteral("markCode"));
    platform::ShareKit::showShareSheet(
        DetailLinks::shareTargets(), DetailLinks::shareContent(*m_record, m_lsid, markCode, m_shreImage),
        [](platform::ShareTarget, platform::ShareState state, const platform::ShareError& error) {
            // A failed share is told to the broker and logged, a successful one is only logged,
            // and other states pass without a trace.
            if (state == platform::ShareState::Fail) {
                platform::ProgressHUD::showErrorWithStatus(screenText(texts::kShareFailed));
                qCInfo(lcDetail).noquote() << QStringLiteral("分享失败,错误码:%1,错误描述:%2").arg(error.code).arg(error.description);
            } else if (state == platform::ShareState::Success) {
                qCInfo(lcDetail).noquote() << QStringLiteral("分享成功");
            }
        });
}

void BuldingDetailViewController::leftBarBtnAction(platform::Button*)
{
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("timerOut"));
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Opens the form for recommending clients to this building. The checks repeat what the disabled
// button already prevents, so a call from elsewhere without a record does nothing.
void BuldingDetailViewController::nowRecommendAction()
{
    if (m_lsid.isEmpty() || !m_record) return;
    const auto& make = ClientScreenHooks::installed().recommendClients;
    if (!make) return;
    // The screen is made before the tab bar is touched: if the hook gives none, the bar must not
    // slide away with nothing opened.
    auto screen = make(RecommendClientsArgs{m_record->hname, m_record->hid, m_lsid});
    if (!screen) return;
    if (auto tabs = ui::customTabBarController(this)) tabs->hidesTabBar(true, true);
    pushScreen(screen);
}

void BuldingDetailViewController::contactCarAction()
{
    if (m_lsid.isEmpty() || !m_record) return;
    // The form lets the broker pick the client; the tab bar stays as it is.
    if (const auto& make = ClientScreenHooks::installed().carBooking)
        pushScreen(make(CarBookingArgs{m_lsid, m_record->hname, m_record->cid, m_record->hidRaw, true}));
}

void BuldingDetailViewController::locationManagerUpdateWithLatitude(LocationManager&, float latitude, float longitude)
{
    // Each report replaces the last one. The pair holds the latitude first, and chooseNavigation()
    // builds its start coordinate in that order.
    m_deviceLocation = std::make_pair(latitude, longitude);
}

void BuldingDetailViewController::locationManagerCityName(LocationManager& manager, const QString&)
{
    // The city's name is not used here; its arrival only marks the point where locating can stop.
    // The position stays in m_deviceLocation.
    manager.locationService().stopUserLocationService();
}

void BuldingDetailViewController::locationManagerReverseFailed(LocationManager& manager, int)
{
    // A position whose city cannot be found ends the locating as a found city does; the fix
    // itself stays the start of a route.
    manager.locationService().stopUserLocationService();
}

void BuldingDetailViewController::viewWillDisappear(bool animated)
{
    ui::UIBaseViewController::viewWillDisappear(animated);
    // Asked first, so that leaving the screen touches the location service only when a shared
    // manager exists.
    if (LocationManager::hasShared()) {
        auto& lm = LocationManager::shareLocationManger();
        // The screen signs off before the service stops, so nothing the stop may report is sent to
        // a screen that is leaving.
        lm.clearDelegate(this);
        lm.locationService().stopUserLocationService();
    }
}

}  // namespace property
