/*
 * Shows a city picker screen with a search bar above a sectioned table, filled from a fixed list.
 * viewDidLoad builds the views, makes the screen the table's data source and delegate, and then
 * calls gethttpData, which fills the lists and reloads. The table takes its section count and
 * index from the letters; its rows show one fixed text and do not read the city array.
 */
#include "property/city/CitySelectVC.h"

#include "platform/lists/SearchBar.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Label.h"
#include "property/PropertyStyle.h"
#include "property/PropertyTexts.h"
#include "support/ValidateHelper.h"

namespace property {

// Defined here, where SearchBar is a complete type; the header only declares it.
CitySelectVC::CitySelectVC() = default;
CitySelectVC::~CitySelectVC() = default;

void CitySelectVC::viewDidLoad()
{
    setTitle(QString::fromUtf8(texts::kCityTitle));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    // The root view is the parent of the bar and the table, and the members are QPointers, which
    // turn null if a view is destroyed.
    m_searchBar = new platform::SearchBar(QRectF(0, 0, root->width(), 44), root);
    m_mainTabel = new platform::TableView(QRectF(0, 44, root->width(), root->height() - 44),
                                          platform::TableViewStyle::Plain, root);
    m_mainTabel->setSectionIndexColor(style::indexGrey());
    m_mainTabel->setDataSource(this);
    m_mainTabel->setDelegate(this);
    // Must use the same identifier as the dequeue in cellForRowAtIndexPath, and come before the
    // first reload asks for cells.
    m_mainTabel->registerCell(QStringLiteral("CellIdentifier"), [] {
        return new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    });
    QPointer<CitySelectVC> self = this;
    // Repeats the starting layout when the root changes size: the bar keeps 44 points at the top
    // and the table takes the remaining height. The guard skips the work if the screen or table is
    // already gone.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (!self || !self->m_mainTabel) return;
        const qreal w = self->view()->width(), h = self->view()->height();
        self->m_searchBar->setGeometry(QRectF(0, 0, w, 44).toRect());
        self->m_mainTabel->setFrame(QRectF(0, 44, w, h - 44));
    });
    m_mainTabel->show();
    // Comes last, because the reload inside it needs the table with its data source and cell maker
    // in place.
    gethttpData();
}

void CitySelectVC::gethttpData()
{
    const CityListItem chengdu{QStringLiteral("273"), QStringLiteral("成都市"), QStringLiteral("C")};
    const CityListItem aba{QStringLiteral("002"), QStringLiteral("阿坝州"), QStringLiteral("A")};
    // Ten copies of each city give 20 entries. Both lists are appended to, not cleared first, so
    // this is meant to run once per screen; a second call would double the cities and the letters.
    for (int i = 0; i < 10; ++i) m_dataArray.push_back(chengdu);
    for (int i = 0; i < 10; ++i) m_dataArray.push_back(aba);
    m_suoyinCityList << QStringLiteral("A") << QStringLiteral("C");
    if (!m_dataArray.empty() && m_mainTabel) m_mainTabel->reloadData();
}

void CitySelectVC::leftBarBtnAction(platform::Button*)
{
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController()) nav->popViewController(true);
}

void CitySelectVC::rightBarBtnAction(platform::Button*) {}

// The located-city and hot-city sections come before the letters, so "A" and "C" give four
// sections. viewForHeaderInSection relies on the same offset of 2.
int CitySelectVC::numberOfSectionsInTableView(platform::TableView&) { return int(m_suoyinCityList.size()) + 2; }

platform::TableViewCell* CitySelectVC::cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath&)
{
    auto* cell = table.dequeueReusableCell(QStringLiteral("CellIdentifier"));
    // Font and text are set on every call, so a reused cell carries nothing over from its last
    // row.
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setText(QString::fromUtf8(texts::kSeeDetails));
    return cell;
}

int CitySelectVC::sectionForSectionIndexTitle(platform::TableView& table, const QString&, int index)
{
    table.scrollToRow(platform::IndexPath::forRow(0, index), platform::TableViewScrollPosition::Top, true);
    return index;
}

QWidget* CitySelectVC::viewForHeaderInSection(platform::TableView& table, int section)
{
    auto* header = new platform::View(QRectF(0, 0, table.width(), 44));
    header->setBackgroundColor(style::headerGrey());
    auto* label = new platform::Label(QRectF(12, 0, 300, section < 2 ? 44 : 40), header);
    label->setFontSize(15);
    // Sections 0 and 1 get their own titles and header text colour; the later ones keep the
    // label's default colour and a label 4 points shorter.
    if (section < 2) {
        label->setTextColor(style::headerText());
        label->setText(QString::fromUtf8(section == 0 ? texts::kLocatedCityHeader : texts::kHotCities));
    } else {
        label->setText(QStringLiteral("A"));
    }
    return header;
}

void CitySelectVC::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    // Clears the highlight; no city is stored and the screen stays open.
    table.deselectRow(path, true);
}

}  // namespace property
