/*
 * Shows one building's details in a table with two buttons below it. Loading the view builds the
 * table and sends the request; the answer becomes m_record, and m_sections, the rows to show, is
 * derived from it. The table methods find their row through rowAt() and switch on its kind, so
 * counts, heights, cells and presses all follow the same list. The chosen house type category and
 * rules tab are kept in m_housetypeIndex and m_rownumber, and a change to either reloads the rows
 * that depend on it. Sharing, recommending and car booking wait for m_loaded, which only a
 * successful answer sets.
 */
#include "property/older/PropertyDetailsViewController.h"

#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/ShareKit.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/RecordValues.h"
#include "property/detail/BuildingDetailRecord.h"
#include "property/detail/DetailLinks.h"
#include "property/detail/ShopHtmlViewController.h"
#include "property/maps/MapService.h"
#include "property/older/OlderDetailTexts.h"
#include "property/older/PropertyDetails2Cell.h"
#include "property/older/PropertyDetails3Cell.h"
#include "property/older/PropertyDetails5Cell.h"
#include "support/Dial.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"
#include "ui/HtmlViewController.h"
#include "ui/UiStyle.h"

#include <QLoggingCategory>
#include <QUrl>

namespace property {

namespace olderTexts = older::texts;

namespace {
// Info is the lowest level enabled by default, so the share success line is logged without extra
// logging rules.
Q_LOGGING_CATEGORY(lcOlder, "qorv.property.older", QtInfoMsg)
constexpr int kCategoryTagBase = 666;
// Height of the two buttons at the bottom; layoutViews() takes the same amount off the table.
constexpr qreal kBottomBar = 50;
// Reuse identifiers for cells made by plainCell(). Several row kinds share "cell", so such a cell
// may come back with another row's look.
const QString kCellId = QStringLiteral("cell");
const QString kHouseTypeId = QStringLiteral("houseType");
const QString kMoreNewsId = QStringLiteral("favourableIdentifier");
const QString kRouteId = QStringLiteral("carIdcarentifier");
const QColor kDetailColor = platform::rgb(15, 15, 15);

}  // namespace

// Keeps the passed dictionary and takes out "sid", which goes into the request, the share content
// and the two button actions. The request is not sent here but in viewDidLoad().
std::shared_ptr<PropertyDetailsViewController> PropertyDetailsViewController::initWithValuesDic(const QJsonObject& values)
{
    auto vc = std::make_shared<PropertyDetailsViewController>();
    vc->m_values = values;
    vc->m_lsid = support::ValidateHelper::judgeisNSStringNull(values.value(QStringLiteral("sid")), 1);
    return vc;
}

PropertyDetailsViewController::PropertyDetailsViewController() = default;

// Detaches this object from the table, so that a table still alive cannot call a destroyed data
// source or delegate. m_table is a QPointer and reads as null when the table was deleted first.
PropertyDetailsViewController::~PropertyDetailsViewController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

// Builds all views before layoutViews() places them, then starts the request and the location fix.
// The table has no sections until a successful answer fills m_sections.
void PropertyDetailsViewController::viewDidLoad()
{
    setTitle(olderTexts::kTitle);
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(),
                                      olderTexts::kShareButton);
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());

    m_table = new platform::TableView(platform::TableViewStyle::Plain, root);
    m_table->setBackgroundColor(ui::style::listBackground());
    m_table->setTableFooterView(new QWidget());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Each identifier must create exactly the class that cellForRowAtIndexPath() casts to, because
    // the static_cast there does no check at run time.
    m_table->registerCell(QString::fromLatin1(PropertyDetails1Cell::kReuseIdentifier), [] { return new PropertyDetails1Cell(); });
    m_table->registerCell(QString::fromLatin1(PropertyDetails2Cell::kReuseIdentifier), [] { return new PropertyDetails2Cell(); });
    m_table->registerCell(QString::fromLatin1(PropertyDetails3Cell::kReuseIdentifier), [] { return new PropertyDetails3Cell(); });
    m_table->registerCell(QString::fromLatin1(PropertyDetails4Cell::kReuseIdentifier), [] { return new PropertyDetails4Cell(); });
    m_table->registerCell(QString::fromLatin1(PropertyDetails5Cell::kReuseIdentifier), [] { return new PropertyDetails5Cell(); });
    m_table->registerCell(QString::fromLatin1(PropertyDetails6Cell::kReuseIdentifier), [] { return new PropertyDetails6Cell(); });

    // The map container the location row shows; kept by the screen, lent to the row.
    m_mapView = new platform::View(root);
    // Hidden until the Map row takes it into its content view and shows it; otherwise it would lie
    // on the root view.
    m_mapView->setHidden(true);
    m_map = new platform::MapView(QRectF(0, 0, platform::Application::screenWidth(), 170), m_mapView);
    m_map->setShowsUserLocation(true);

    m_recommend = new platform::Button(root);
    m_recommend->setTitle(QStringLiteral("推荐客户"));
    m_recommend->setBackgroundColor(ui::style::accent());
    m_recommend->setTitleColor(Qt::white);
    m_car = new platform::Button(root);
    m_car->setTitle(QStringLiteral("预约看房车"));
    m_car->setBackgroundColor(platform::rgb(60, 160, 90));
    m_car->setTitleColor(Qt::white);
    // The button callbacks hold a QPointer, so they neither keep the screen alive nor run on it
    // once it is deleted.
    QPointer<PropertyDetailsViewController> self = this;
    m_recommend->addTarget([self] { if (self) self->nowRecommendAction(); });
    m_car->addTarget([self] { if (self) self->contactCarAction(); });

    layoutViews();
    // The frames are computed by hand, so they have to be set again whenever the root view changes
    // size.
    connect(root, &platform::View::layoutChanged, this, [self] { if (self) self->layoutViews(); });
    getData();
    startLocating();
}

// Splits the root view into the table and two half-width buttons. With a root of 400 by 700 the
// table is 650 high, and the buttons start at y 650, each 200 wide.
void PropertyDetailsViewController::layoutViews()
{
    // Asks for the view without forcing it to load, and does nothing until the table exists. The
    // buttons are created before the first call, so they are not checked here.
    platform::View* root = viewIfLoaded();
    if (!root || !m_table) return;
    const qreal w = root->width();
    const qreal h = root->height();
    // A root lower than the button bar would give a negative height, so the table stops at 0.
    m_table->setFrame(QRectF(0, 0, w, std::max<qreal>(0, h - kBottomBar)));
    m_recommend->setFrame(QRectF(0, h - kBottomBar, w / 2, kBottomBar));
    m_car->setFrame(QRectF(w / 2, h - kBottomBar, w / 2, kBottomBar));
}

// Posts the sid to the detail address. Both outcomes end in gethomeHousedetailWithStatus(), which
// removes the progress display put up here.
void PropertyDetailsViewController::getData()
{
    platform::ProgressHUD::show(olderTexts::kPleaseWait);
    // The client is created once and used again if getData() is called later.
    if (!m_client) m_client = api::HttpClient::create();
    QJsonObject fields;
    fields.insert(QStringLiteral("sid"), m_lsid);
    // The answer reaches the screen even after it was left: the blocks hold it.
    auto self = sharedAs<PropertyDetailsViewController>();
    m_client->postURLRequestWithValuesDictionary(
        fields, QStringLiteral("home/housedetail"),
        [self](const api::Answer& answer) { self->gethomeHousedetailWithStatus(true, answer); },
        [self](const api::HttpError&) { self->gethomeHousedetailWithStatus(false, std::nullopt); });
}

// Handles a failed request, a refused answer and a good one. The first two show an alert and leave
// the record, the sections and m_loaded as they were, so a first failure leaves the table empty.
void PropertyDetailsViewController::gethomeHousedetailWithStatus(bool status, const api::Answer& result)
{
    platform::ProgressHUD::dismiss();
    // Set for every outcome, unlike m_loaded: lrefresh() tells that an answer came, not that it
    // was good.
    m_answered = true;
    if (!status) {
        platform::AlertView::create(olderTexts::kTip, olderTexts::kNetworkError, nullptr, olderTexts::kOk)->show();
        return;
    }
    // A missing answer is read as an empty object so the fields can be looked up; the !result test
    // below still refuses it.
    const QJsonObject a = result.value_or(QJsonObject());
    // Success needs result equal to 1 and errcode equal to 0 together. Otherwise the server's own
    // message is shown.
    if (support::Values::intValue(a.value(QStringLiteral("result"))) != 1
        || support::Values::intValue(a.value(QStringLiteral("errcode"))) != 0 || !result) {
        platform::AlertView::create(olderTexts::kTip,
                                    support::ValidateHelper::judgeisNSStringNull(a.value(QStringLiteral("message")), 1),
                                    nullptr, olderTexts::kOk)
            ->show();
        return;
    }
    // A null or absent "data" shows every row in its empty form.
    m_data = a.value(QStringLiteral("data")).toObject();
    // m_data stays beside the parsed record because share() builds a different record type from
    // the same object.
    m_record = readOlderDetail(m_data);
    m_loaded = true;
    setTitle(m_record.hname);
    // The selected category is stored as a button tag, 666 plus its position, so tag 668 means
    // position 2. The position is fitted again to the new category count, since a later answer may
    // bring fewer categories than the earlier one.
    m_housetypeIndex = kCategoryTagBase + clampedCategory(m_housetypeIndex - kCategoryTagBase, int(m_record.categories.size()));
    // Must follow the record, from which the rows are made, and come before reloadData(), which
    // asks for the row counts.
    m_sections = olderDetailSections(m_record, true);
    // The map kit's map takes the server's BD-09 coordinate as it is.
    if (m_map && m_record.hasLocation())
        m_map->setRegion(platform::Coordinate{support::Values::doubleValue(QJsonValue(m_record.latitude)),
                                              support::Values::doubleValue(QJsonValue(m_record.longitude))},
                         0.05, 0.05);
    if (m_table) m_table->reloadData();
}

// Turns a table path into its row, or null when section or row is out of range. The pointer goes
// into m_sections and is valid only until the next good answer replaces that list, so callers use
// it at once and do not store it.
const OlderRowSpec* PropertyDetailsViewController::rowAt(const platform::IndexPath& path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size())) return nullptr;
    const auto& rows = m_sections[size_t(path.section)];
    if (path.row < 0 || path.row >= int(rows.size())) return nullptr;
    return &rows[size_t(path.row)];
}

int PropertyDetailsViewController::numberOfSectionsInTableView(platform::TableView&)
{
    return int(m_sections.size());
}

// A section outside the list counts as having no rows.
int PropertyDetailsViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    return section >= 0 && section < int(m_sections.size()) ? int(m_sections[size_t(section)].size()) : 0;
}

// Rows carry a fixed height except the Rules row, which is measured from the text of the chosen
// tab. The choice of text here must match the one in cellForRowAtIndexPath(), or the row is sized
// for the other tab's text.
qreal PropertyDetailsViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    const OlderRowSpec* row = rowAt(path);
    // Fallback height for a path that matches no row; cellForRowAtIndexPath() gives such a path a
    // plain cell.
    if (!row) return 44;
    if (row->kind == OlderRow::Rules)
        return PropertyDetails4Cell::heightFor(m_rownumber == 0 ? m_record.activityrule : m_record.sellingpoint,
                                               platform::Application::screenWidth());
    return row->height;
}

// Gives a standard cell with its look set back to the defaults. The identifier is registered on
// first use, and the style counts only then, so one identifier must always go with one style. The
// main label's text is left to the caller.
platform::TableViewCell* PropertyDetailsViewController::plainCell(platform::TableView& table, const QString& identifier,
                                                                  platform::TableViewCellStyle style)
{
    if (!table.isRegistered(identifier))
        table.registerCell(identifier, [identifier, style] { return new platform::TableViewCell(style, identifier); });
    platform::TableViewCell* cell = table.dequeueReusableCell(identifier);
    // A reused cell keeps what its last row set, such as the grey text of an empty row or the
    // disclosure arrow, so these are put back each time.
    cell->textLabel()->setFontSize(14);
    cell->textLabel()->setTextColor(Qt::black);
    cell->setAccessoryType(platform::TableViewCellAccessory::None);
    if (cell->hasImageView()) cell->imageView()->setImage(QImage());
    // The detail label is checked for null because not every cell style need have one.
    if (auto* d = cell->detailTextLabel()) d->setText(QString());
    return cell;
}

// Picks the cell by the row's kind and not by its section number, so the sections can be arranged
// elsewhere without changes here. Cells are filled completely on each call, because they are
// reused.
platform::TableViewCell* PropertyDetailsViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                              const platform::IndexPath& path)
{
    const OlderRowSpec* row = rowAt(path);
    if (!row) return plainCell(table, kCellId, platform::TableViewCellStyle::Value1);
    using platform::TableViewCellStyle;
    switch (row->kind) {
    case OlderRow::Banner: {
        auto* cell = static_cast<PropertyDetails1Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails1Cell::kReuseIdentifier)));
        // Cells receive weak references to the screen as their delegate, so a cell does not keep
        // the screen alive.
        cell->setWqImageDelegate(weakAs<WQImageDelegate>());
        // The banner takes one title per picture, so the building's name is repeated: three
        // pictures give three equal titles.
        QStringList titles;
        for (int i = 0; i < m_record.bannerPictures.size(); ++i) titles.append(m_record.hname);
        cell->setCellTitleArray(titles, m_record.bannerPictures);
        cell->brokernum()->setText(QStringLiteral("经纪人 ") + m_record.brokernum);
        cell->intentioncustomer()->setText(QStringLiteral("意向客户 ") + m_record.intentioncustomer);
        return cell;
    }
    case OlderRow::Commission: {
        auto* cell = static_cast<PropertyDetails2Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails2Cell::kReuseIdentifier)));
        cell->commission()->setText(row->text);
        return cell;
    }
    case OlderRow::Facts: {
        auto* cell = static_cast<PropertyDetails3Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails3Cell::kReuseIdentifier)));
        cell->averageprice()->setText(m_record.averageprice);
        cell->openingdate()->setText(m_record.openingdate);
        cell->deliverydate()->setText(m_record.deliverydate);
        cell->address()->setText(m_record.address);
        return cell;
    }
    case OlderRow::Rules: {
        auto* cell = static_cast<PropertyDetails4Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails4Cell::kReuseIdentifier)));
        cell->setPropertyDetails4Delegate(weakAs<PropertyDetails4Delegate>());
        // Tab 0 shows the activity rule and tab 1 the selling point.
        cell->showTab(m_rownumber, m_rownumber == 0 ? m_record.activityrule : m_record.sellingpoint);
        return cell;
    }
    case OlderRow::NewsItem: {
        auto* cell = static_cast<PropertyDetails5Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails5Cell::kReuseIdentifier)));
        cell->showNews(m_record.nid, m_record.ntitle, m_record.ncontent, m_record.newsPictureUrl);
        return cell;
    }
    case OlderRow::HouseTypeStrip: {
        auto* cell = static_cast<PropertyDetails6Cell*>(table.dequeueReusableCell(QString::fromLatin1(PropertyDetails6Cell::kReuseIdentifier)));
        // The tag becomes a position again: 667 minus 666 asks for the house types of category 1.
        cell->setHousetypeData(m_record.houseTypes(m_housetypeIndex - kCategoryTagBase));
        cell->setPhotos();
        cell->setDelegate(weakAs<ApartmentPicCellDelegate>());
        return cell;
    }
    case OlderRow::CategoryButtons: {
        auto* cell = plainCell(table, kHouseTypeId, TableViewCellStyle::Value1);
        fillCategoryButtons(*cell);
        return cell;
    }
    case OlderRow::Map: {
        auto* cell = plainCell(table, QStringLiteral("PropertyDetails7Cell"), TableViewCellStyle::Default);
        // There is a single map container, moved into whichever cell currently serves this row.
        // Changing a widget's parent hides it in Qt, so show() has to come after setParent().
        if (m_mapView) {
            m_mapView->setParent(cell->contentView());
            m_mapView->setFrame(QRectF(0, 0, platform::Application::screenWidth(), 170));
            m_mapView->show();
        }
        return cell;
    }
    case OlderRow::RecommendedClients:
    case OlderRow::Telephone: {
        // These rows need the Value1 style, since the detail label is used below without a null
        // check.
        auto* cell = plainCell(table, kCellId, TableViewCellStyle::Value1);
        cell->textLabel()->setText(row->text);
        cell->detailTextLabel()->setText(row->detail);
        cell->detailTextLabel()->setTextColor(kDetailColor);
        cell->detailTextLabel()->setFontSize(14);
        // Only the clients row gets the arrow, as it leads to another screen; the telephone row
        // opens a dial alert.
        if (row->kind == OlderRow::RecommendedClients)
            cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    case OlderRow::NoNews:
    case OlderRow::NoLocation:
    case OlderRow::NoHouseTypes:
    case OlderRow::NewsHeader:
    case OlderRow::MoreNews:
    case OlderRow::Route: {
        // The house type, more news and route rows have their own identifiers; the other text rows
        // share the common one.
        const QString id = row->kind == OlderRow::NoHouseTypes ? kHouseTypeId
                           : row->kind == OlderRow::MoreNews   ? kMoreNewsId
                           : row->kind == OlderRow::Route      ? kRouteId
                                                               : kCellId;
        auto* cell = plainCell(table, id, TableViewCellStyle::Value1);
        cell->textLabel()->setText(row->text);
        // Rows that only say something is absent are greyed. plainCell() sets the text to black
        // again when the cell is reused.
        const bool none = row->kind == OlderRow::NoNews || row->kind == OlderRow::NoLocation
                          || row->kind == OlderRow::NoHouseTypes;
        if (none) cell->textLabel()->setTextColor(platform::rgb(170, 170, 170));
        if (row->kind == OlderRow::MoreNews || row->kind == OlderRow::Route)
            cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
        if (row->kind == OlderRow::Route) cell->imageView()->setImageNamed(QStringLiteral("nh_bmk_car"));
        return cell;
    }
    }
    // Each case above returns, so this is reached only by a kind the switch does not list.
    return plainCell(table, kCellId, TableViewCellStyle::Value1);
}

// Rebuilds the row of category buttons from scratch, because a reused cell may still hold buttons
// from its last use.
void PropertyDetailsViewController::fillCategoryButtons(platform::TableViewCell& cell)
{
    cell.textLabel()->setText(QString());
    // Only direct children tagged 666 or higher are deleted, so children with lower tags stay.
    // findChildren() returns its own list, so deleting a child does not disturb the loop.
    for (QWidget* child : cell.contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (platform::tagOf(child) >= kCategoryTagBase) delete child;
    // Four buttons fit across the width: at 400 each is 100 wide, and the one at position 2 starts
    // at x 200.
    const qreal quarter = (view() ? view()->width() : platform::Application::screenWidth()) / 4;
    const QStringList captions = m_record.categoryCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        // An empty caption leaves a gap and does not move the later buttons up, so place and tag
        // still match the category's position.
        if (captions[i].isEmpty()) continue;
        auto* b = new platform::Button(QRectF(i * quarter, 7, quarter, 30), cell.contentView());
        b->setTag(kCategoryTagBase + i);
        b->setTitle(captions[i]);
        b->setFontSize(14);
        b->setTitleColor(platform::rgb(85, 85, 85));
        b->setTitleColor(platform::rgb(255, 0, 0), platform::Button::Selected);
        b->setSelected(kCategoryTagBase + i == m_housetypeIndex);
        QPointer<PropertyDetailsViewController> self = this;
        const int tag = kCategoryTagBase + i;
        b->addTarget([self, tag] { if (self) self->housetypeSelect(tag); });
        // In Qt a child added to a parent that is already visible stays hidden until it is shown.
        b->show();
    }
}

// Stores the pressed category as a tag after fitting its position to the number of categories,
// then refreshes the house type section.
void PropertyDetailsViewController::housetypeSelect(int tag)
{
    m_housetypeIndex = kCategoryTagBase + clampedCategory(tag - kCategoryTagBase, int(m_record.categories.size()));
    // Sections count from 0, so 5 is the sixth, which holds both the category buttons and the
    // house type strip. The number must follow the order that olderDetailSections() gives.
    if (m_table) m_table->reloadSections({5}, platform::TableViewRowAnimation::Automatic);
}

// Switches between the two texts of the Rules row. Every number except 0 becomes 1, so m_rownumber
// is always 0 or 1. The table is reloaded because the row's height depends on the text.
void PropertyDetailsViewController::lPropertyActionWithNum(int num, const QString&)
{
    m_rownumber = num == 0 ? 0 : 1;
    if (m_table) m_table->reloadData();
}

// Opens the web page of the pressed house type. An empty id, or a screen outside a navigation
// controller, does nothing.
void PropertyDetailsViewController::apartmentSelectHouseApartAid(const QString& tid)
{
    if (tid.isEmpty()) return;
    auto nav = navigationController();
    if (!nav) return;
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setTitle(olderTexts::kHouseTypeTitle);
    page->setUrlString(DetailLinks::houseTypePage(tid));
    nav->pushViewController(page, true);
}

// Acts on a pressed row by its kind; kinds not listed only lose their highlight. The openers are
// hooks that may be unset, and then the press has no effect.
void PropertyDetailsViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    const OlderRowSpec* row = rowAt(path);
    if (!row) return;
    switch (row->kind) {
    case OlderRow::RecommendedClients:
        if (m_record.hid.isEmpty()) platform::ProgressHUD::showErrorWithStatus(olderTexts::kNoHid);
        else if (openers.recommendedClients) openers.recommendedClients(m_record.hid, QJsonValue(m_record.hname));
        break;
    case OlderRow::Telephone:
        dialTelephone(m_record.telephone);
        break;
    case OlderRow::NewsHeader:
    case OlderRow::NewsItem:
    case OlderRow::MoreNews:
        // The three news kinds share this check, so without a news id even the list is not opened.
        // With one, the item opens its own page, while the header and the "more" row go to the
        // news list.
        if (m_record.nid.isEmpty()) {
            platform::ProgressHUD::showErrorWithStatus(olderTexts::kNewsMissing);
        } else if (row->kind == OlderRow::NewsItem) {
            if (auto nav = navigationController())
                nav->pushViewController(std::make_shared<ShopHtmlViewController>(m_record.ntitle, DetailLinks::newsPage(m_record.nid)),
                                        true);
        } else if (openers.newsList) {
            // The list gets rawHid, while the recommended clients opener above gets hid.
            openers.newsList(m_record.rawHid);
        }
        break;
    case OlderRow::Route:
        showRouteSheet();
        break;
    default:
        break;
    }
}

// Offers the map apps for a route to the building, or shows an error when the record has no
// coordinate.
void PropertyDetailsViewController::showRouteSheet()
{
    if (!m_record.hasLocation()) {
        platform::ProgressHUD::showErrorWithStatus(olderTexts::kNoRoute);
        return;
    }
    // The order of the three titles fixes the numbers navigate() expects: 0 Baidu, 1 Gaode, 2 the
    // system map.
    auto sheet = platform::ActionSheet::create(olderTexts::kMapSheetTitle, nullptr, olderTexts::kCancel, QString(),
                                               {olderTexts::kBaiduMap, olderTexts::kGaodeMap, olderTexts::kSystemMap});
    sheet->setTag(2);
    // The sheet's callback holds the screen weakly, so an open sheet does not keep it alive, and a
    // choice made after it is gone is dropped.
    std::weak_ptr<PropertyDetailsViewController> weak = sharedAs<PropertyDetailsViewController>();
    sheet->onClick = [weak](int index) {
        if (auto self = weak.lock()) self->navigate(index);
    };
    sheet->show();
}

void PropertyDetailsViewController::navigate(int index)
{
    // An index outside 0 to 2 is ignored. The location is tested again because a new answer can
    // replace the record while the sheet is open.
    if (index < 0 || index > 2 || !m_record.hasLocation()) return;
    // The record's coordinate is BD-09; the service converts it for the apps that expect GCJ-02.
    const platform::Coordinate building{support::Values::doubleValue(QJsonValue(m_record.latitude)),
                                        support::Values::doubleValue(QJsonValue(m_record.longitude))};
    MapService service;
    if (index == 0) service.openBaiduMap(building, QString());
    else if (index == 1) service.openGaodeMap(building);
    else service.openSystemMap(m_position, building, QString());
}

// Builds the share content from m_data, since shareContent() takes a BuildingDetailRecord and not
// the record this screen displays.
void PropertyDetailsViewController::share()
{
    // The same share as the live detail screen, and only once the building has loaded.
    if (!m_loaded) return;
    const QString markCode =
        textOf(support::ValidateHelper::readUserDefaultObjectValueForKey(QStringLiteral("markCode")));
    const platform::ShareContent content =
        DetailLinks::shareContent(BuildingDetailRecord::fromData(m_data), m_lsid, markCode, QString());
    // The result callback captures nothing, so it works even if the screen has been closed
    // meanwhile. States other than failure and success are passed over.
    platform::ShareKit::showShareSheet(
        DetailLinks::shareTargets(), content,
        [](platform::ShareTarget, platform::ShareState state, const platform::ShareError& error) {
            if (state == platform::ShareState::Fail) {
                platform::ProgressHUD::showErrorWithStatus(olderTexts::kShareFailed);
                qCWarning(lcOlder).noquote()
                    << QStringLiteral("分享失败,错误码:%1,错误描述:%2").arg(error.code).arg(error.description);
            } else if (state == platform::ShareState::Success) {
                qCInfo(lcOlder).noquote() << QStringLiteral("分享成功");
            }
        });
}

// Asks before dialling. A number from which no dial address can be made ends here without an
// alert.
void PropertyDetailsViewController::dialTelephone(const QString& number)
{
    const QString url = support::Dial::urlFor(number);
    if (url.isEmpty()) return;
    // As the phone does before it dials, the number is shown first.
    auto alert = platform::AlertView::create(QString(), support::Dial::dialCharacters(number), nullptr,
                                             olderTexts::kCancel, {olderTexts::kCall});
    // Only index 1, the call button, opens the address. The callback holds a copy of the address
    // and does not need the screen.
    alert->onClick = [url](int index) {
        if (index == 1) platform::Application::instance()->openURL(QUrl(url));
    };
    alert->show();
}

// Gets one position fix for the system map. The callbacks are set before updates start, so the
// first result already finds them.
void PropertyDetailsViewController::startLocating()
{
    m_locator = std::make_unique<platform::SystemLocationManager>();
    m_locator->desiredAccuracy = platform::SystemLocationManager::kAccuracyBest;
    m_locator->distanceFilter = 100;
    QPointer<PropertyDetailsViewController> self = this;
    // The position is kept for the system map's route only; it is never written to a log.
    m_locator->didUpdateLocation = [self](const platform::Coordinate& c) {
        if (!self) return;
        // The first fix is enough, so updating stops with it. Until then m_position is empty, and
        // navigate() passes it on as it is.
        self->m_position = c;
        if (self->m_locator) self->m_locator->stopUpdatingLocation();
    };
    m_locator->didFailWithError = [self](const platform::LocationError& e) {
        if (!self) return;
        // Denied access and an unknown position have their own texts; for any other error the
        // alert appears with its title and no message.
        const QString message = e.code == platform::LocationError::Denied          ? olderTexts::kLocationDenied
                                : e.code == platform::LocationError::LocationUnknown ? olderTexts::kNoPosition
                                                                                     : QString();
        platform::AlertView::create(olderTexts::kLocationFailed, message, nullptr, olderTexts::kLocationOk)->show();
    };
    m_locator->startUpdatingLocation();
}

// Passes the building on to the client recommendation screen. A missing sid is reported to the
// user, while a press before loading is silently ignored.
void PropertyDetailsViewController::nowRecommendAction()
{
    if (m_lsid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(olderTexts::kNoBuilding);
        return;
    }
    // Nothing to recommend to until the building has loaded.
    if (!m_loaded) return;
    if (openers.recommendClients) openers.recommendClients(m_record.hname, m_record.hid, m_lsid);
}

// Opens the car booking with the names and ids of the loaded record. Unlike the recommend button,
// it also ignores a missing sid without a message.
void PropertyDetailsViewController::contactCarAction()
{
    if (m_lsid.isEmpty() || !m_loaded) return;
    if (openers.carBooking)
        openers.carBooking(OlderCarBooking{true, m_lsid, m_record.hname, m_record.rawCid, m_record.rawHid});
}

// Posts the notification before leaving, while the banner is still there to receive it.
void PropertyDetailsViewController::leftBarBtnAction(platform::Button*)
{
    // The banner's timer stops on it.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("timerOut"));
    if (auto nav = navigationController()) nav->popViewController(true);
}

void PropertyDetailsViewController::rightBarBtnAction(platform::Button*)
{
    share();
}

}  // namespace property
