/*
 * Fills two tables that lie in the same frame below the search bar: the city table, with the
 * located city in section 0 and one section per letter group after it, and a results table shown
 * while the search text is not empty. Loading the view starts locating and asks for the city list
 * side by side; each answer changes its own member and reloads the city table, in whichever order
 * they come. Table callbacks that differ between the two compare the table's address with
 * m_results. A pick in either table ends in choose(), which closes the screen.
 */
#include "property/city/CitySelectViewController.h"
#include "ui/UiTexts.h"

#include "api/HttpClient.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/PropertyStyle.h"
#include "property/PropertyTexts.h"
#include "property/maps/LocationManager.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

namespace property {

namespace {
constexpr int kLocateButtonTag = 2;
// Each table registers this identifier for itself in makeTable(), and cellForRowAtIndexPath()
// dequeues by it from whichever table asks.
const QString kCellIdentifier = QStringLiteral("CellIdentifier");
}  // namespace

CitySelectViewController::CitySelectViewController() = default;
CitySelectViewController::~CitySelectViewController() = default;

platform::Button* CitySelectViewController::locateButton() const { return m_locateButton; }

void CitySelectViewController::viewDidLoad()
{
    setTitle(screenText(texts::kCityTitle));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    m_searchBar = new platform::SearchBar(QRectF(0, 0, root->width(), 44), root);
    m_searchBar->setDelegate(this);
    // One builder for both tables keeps their frame, cell style, data source and delegate alike.
    // It captures by reference, which holds because it is called only inside this method.
    auto makeTable = [&] {
        auto* table = new platform::TableView(QRectF(0, 44, root->width(), root->height() - 44),
                                              platform::TableViewStyle::Plain, root);
        table->registerCell(kCellIdentifier, [] {
            return new platform::TableViewCell(platform::TableViewCellStyle::Value1, kCellIdentifier);
        });
        table->setDataSource(this);
        table->setDelegate(this);
        return table;
    };
    m_tableview = makeTable();
    m_tableview->show();
    m_results = makeTable();
    m_results->hide();
    // The QPointer turns null once the controller is destroyed, so a late layout change finds
    // nothing to do.
    QPointer<CitySelectViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (!self || !self->m_tableview) return;
        // The search bar keeps 44 points and the tables take the rest: a root 600 high gives both
        // tables y 44 and height 556.
        const qreal w = self->view()->width(), h = self->view()->height();
        self->m_searchBar->setGeometry(QRectF(0, 0, w, 44).toRect());
        self->m_tableview->setFrame(QRectF(0, 44, w, h - 44));
        self->m_results->setFrame(QRectF(0, 44, w, h - 44));
    });

    LocationManager::shareLocationManger().setDelegate(weakAs<CitySelectViewController>());
    locationStart();
    gethttpData();
}

void CitySelectViewController::viewWillDisappear(bool animated)
{
    ui::UIBaseViewController::viewWillDisappear(animated);
    // Locating stops with the picker; nothing keeps running for a screen that is gone.
    stopLocating();
    LocationManager::shareLocationManger().clearDelegate(this);
}

void CitySelectViewController::stopLocating()
{
    // hasShared() is asked first, so stopping does nothing when there is no shared manager.
    if (LocationManager::hasShared()) LocationManager::shareLocationManger().locationService().stopUserLocationService();
}

void CitySelectViewController::locationStart()
{
    // This member holds either a city name or a status text (locating, failed). Section 0 shows it
    // as it is, and a tap there hands the same text to matchLocated().
    m_locationCityName = screenText(texts::kLocating);
    if (m_tableview) m_tableview->reloadData();
    auto& lm = LocationManager::shareLocationManger();
    // Registered at every start, because viewWillDisappear() clears the delegate and the refresh
    // button may start another round later.
    lm.setDelegate(weakAs<CitySelectViewController>());
    lm.locationService().startUserLocationService();
}

void CitySelectViewController::locationManagerCityName(LocationManager&, const QString& cityName)
{
    // The name is stored before the reload, since the reload is what makes section 0 read it
    // again.
    m_locationCityName = cityName;
    stopLocating();
    if (m_tableview) m_tableview->reloadData();
}

void CitySelectViewController::locationManagerError(LocationManager&, const platform::LocationError&)
{
    locatingFailed();
}

void CitySelectViewController::locationManagerReverseFailed(LocationManager&, int)
{
    // A position whose city cannot be found ends like a fix that failed; the refresh tries again.
    locatingFailed();
}

void CitySelectViewController::locatingFailed()
{
    m_locationCityName = screenText(texts::kLocateFailed);
    stopLocating();
    if (m_tableview) m_tableview->reloadData();
}

// Asks for the city list and shows a spinner; the answer comes to getHomeCitylistWithStatus().
// m_hud remembers one ticket, so an earlier spinner is dismissed before its ticket is overwritten,
// or nothing could end it by ticket any more.
void CitySelectViewController::gethttpData()
{
    // The answer ends this spinner only.
    platform::ProgressHUD::dismiss(m_hud);
    m_hud = platform::ProgressHUD::show(screenText(texts::kWait));
    if (!m_httpClient) {
        // The client is made at the first request and reused. It gets a weak reference, so a
        // pending request does not keep the screen alive through its delegate.
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<CitySelectViewController>());
    }
    m_httpClient->postHomeCitylist();
}

// Checks the answer in order: first that there is one, then that the server accepted the request,
// then that its data can be read as groups. The spinner ends before any of these checks, so every
// way out leaves it dismissed.
void CitySelectViewController::getHomeCitylistWithStatus(bool status, const api::Answer& result)
{
    using support::Values;
    platform::ProgressHUD::dismiss(m_hud);
    m_hud = 0;
    auto alert = [](const QString& message) {
        platform::AlertView::create(screenText(texts::kPrompt), message, nullptr, screenText(texts::kOk), {})->show();
    };
    // A body that is no JSON object is no answer at all.
    if (!status || !result) {
        alert(screenText(texts::kNetworkError));
        return;
    }
    // Both fields must agree: "result" 1 with "errcode" 3 still counts as a refusal and shows the
    // answer's own message.
    if (Values::intValue(result->value("result")) != 1 || Values::intValue(result->value("errcode")) != 0) {
        alert(support::ValidateHelper::judgeisNSStringNull(result->value("message"), 1));
        return;
    }
    // Data that gives no groups leaves m_groups and the table as they were.
    if (auto groups = CityGroups::fromData(result->value("data"))) {
        m_groups = std::move(*groups);
        if (m_tableview) m_tableview->reloadData();
    }
}

void CitySelectViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

int CitySelectViewController::numberOfSectionsInTableView(platform::TableView& table)
{
    // Section 0 of the city table exists even before the list has come: no groups give 1 section,
    // 3 groups give 4.
    return &table == m_results.data() ? 1 : 1 + int(m_groups.groups.size());
}

int CitySelectViewController::numberOfRowsInSection(platform::TableView& table, int section)
{
    if (&table == m_results.data()) return int(m_filterArray.size());
    if (section == 0) return 1;
    // Letter groups start at section 1, so section 2 reads groups[1]. A section past the last
    // group has no rows.
    const int g = section - 1;
    return g < int(m_groups.groups.size()) ? int(m_groups.groups[size_t(g)].size()) : 0;
}

platform::TableViewCell* CitySelectViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                         const platform::IndexPath& path)
{
    auto* cell = table.dequeueReusableCell(kCellIdentifier);
    cell->textLabel()->setFontSize(15);
    // One refresh button per cell, shown only on the located row, so a reused row never keeps it.
    auto* refresh = cell->findChild<platform::Button*>(QStringLiteral("locateButton"), Qt::FindDirectChildrenOnly);
    const bool located = &table == m_tableview.data() && path.section == 0;
    if (refresh) refresh->setVisible(located);
    if (&table == m_results.data()) {
        // showSearch() replaces m_filterArray before it reloads the table, so a row of an earlier,
        // longer result must not index past the end.
        if (path.row < int(m_filterArray.size())) cell->textLabel()->setText(m_filterArray[size_t(path.row)].cityname);
        return cell;
    }
    if (located) {
        cell->textLabel()->setText(m_locationCityName);
        if (!refresh) {
            // The button is a child of the cell, so findChild() meets it again when the cell is
            // reused and it is deleted with the cell. On a table 320 wide it covers x 280 to 305.
            refresh = new platform::Button(QRectF(table.width() - 40, 8, 25, 25), cell);
            refresh->setObjectName(QStringLiteral("locateButton"));
            refresh->setAccessibleName(ui::texts::refreshName());
            refresh->setTag(kLocateButtonTag);
            refresh->setImageNamed(QStringLiteral("page_f5_btn_n"));
            refresh->setImageNamed(QStringLiteral("page_f5_btn_p"), platform::Button::Selected);
            refresh->addTarget([this] { locationStart(); });
        }
        refresh->show();
        refresh->raise();
        // Remembers the button of the row filled last; the QPointer reads as null once that cell
        // is gone.
        m_locateButton = refresh;
        return cell;
    }
    const auto& group = m_groups.groups[size_t(path.section - 1)];
    if (path.row < int(group.size())) cell->textLabel()->setText(group[size_t(path.row)].cityname);
    return cell;
}

QStringList CitySelectViewController::sectionIndexTitlesForTableView(platform::TableView& table)
{
    // The letters run parallel to the groups, which sectionForSectionIndexTitle() relies on. The
    // results table gets no side index.
    return &table == m_results.data() ? QStringList() : m_groups.letters;
}

int CitySelectViewController::sectionForSectionIndexTitle(platform::TableView& table, const QString& title, int index)
{
    if (title.isEmpty()) return 0;
    // The touched letter, for a moment, where the finger does not hide it.
    platform::ProgressHUD::showTextWithStatus(title);
    // Letter i belongs to section i + 1 because of the located section: the letter at index 2
    // scrolls to section 3, and the same number is returned.
    table.scrollToRow(platform::IndexPath::forRow(0, index + 1), platform::TableViewScrollPosition::Top, true);
    return index + 1;
}

qreal CitySelectViewController::heightForHeaderInSection(platform::TableView& table, int)
{
    // The results have one section without a title; a tiny positive height leaves practically no
    // header above it.
    return &table == m_results.data() ? 0.00001 : 44;
}

QWidget* CitySelectViewController::viewForHeaderInSection(platform::TableView& table, int section)
{
    if (&table == m_results.data()) return nullptr;
    auto* header = new platform::View(QRectF(0, 0, table.width(), 44));
    header->setBackgroundColor(style::headerGrey());
    auto* label = new platform::Label(QRectF(12, 0, 300, section == 0 ? 44 : 40), header);
    label->setFontSize(15);
    if (section == 0) {
        label->setTextColor(style::headerText());
        label->setText(screenText(texts::kLocatedCityHeader));
    } else if (section - 1 < int(m_groups.groups.size()) && !m_groups.groups[size_t(section - 1)].empty()) {
        // The title is the letter of the group's first city, so an empty group has a blank header.
        label->setText(m_groups.groups[size_t(section - 1)].front().letter);
    }
    return header;
}

void CitySelectViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (&table == m_results.data()) {
        if (path.row < int(m_filterArray.size())) choose(m_filterArray[size_t(path.row)]);
        return;
    }
    if (path.section == 0) {
        // Without the list there is nothing to match the located name against, so the broker gets
        // a message. With a list but no match, the tap changes nothing.
        if (m_groups.isEmpty()) {
            platform::ProgressHUD::showErrorWithStatus(screenText(texts::kNoMatchingCity));
            return;
        }
        if (auto city = m_groups.matchLocated(m_locationCityName)) choose(*city);
        return;
    }
    const auto& group = m_groups.groups[size_t(path.section - 1)];
    if (path.row < int(group.size())) choose(group[size_t(path.row)]);
}

// Both kinds of pick end here. The city is stored before the delegate is told, so a delegate that
// reads the stored values in cityrefresh() finds the new ones. A city without an id stores nothing
// and leaves the picker open.
void CitySelectViewController::choose(const CityListItem& city)
{
    if (city.cityid.isEmpty()) return;
    support::ValidateHelper::writeUserDefaultObjectValue(city.cityid, QStringLiteral("lcityid"));
    support::ValidateHelper::writeUserDefaultObjectValue(city.cityname, QStringLiteral("lcityName"));
    if (auto d = m_deleage.lock()) d->cityrefresh();
    if (auto nav = navigationController()) nav->popViewController(true);
}

// The one place that switches between the tables. The results lie in the same frame as the city
// table, so they are raised to cover it; an empty text hides them and uncovers the cities. The
// reload runs in both cases, which keeps the row count in step with m_filterArray.
void CitySelectViewController::showSearch(const QString& text)
{
    m_filterArray = m_groups.search(text);
    if (!m_results) return;
    m_results->setVisible(!text.isEmpty());
    if (!text.isEmpty()) m_results->raise();
    m_results->reloadData();
}

void CitySelectViewController::searchBarTextDidChange(platform::SearchBar&, const QString& text) { showSearch(text); }

void CitySelectViewController::searchBarCancelButtonClicked(platform::SearchBar& bar)
{
    bar.setText(QString());
    // Called directly, so closing the results does not depend on setText() reporting a text
    // change.
    showSearch(QString());
}

}  // namespace property
