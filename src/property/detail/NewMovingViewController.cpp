/*
 * Shows a building's news as a paged list and opens an article's web page on a tap. viewDidLoad()
 * builds the table, describes the paging in the options, gives the binder its callbacks and then
 * starts the first load. From there the binder decides when to call `send` for a page, and rows
 * reach the cells and the tap handler as JSON objects. The house id has to be set before that
 * first load.
 */
#include "property/detail/NewMovingViewController.h"

#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/NewMovingCell.h"
#include "property/detail/RulesTexts.h"
#include "ui/HtmlViewController.h"

namespace property {

namespace detailTexts = detail::texts;

NewMovingViewController::NewMovingViewController() = default;
NewMovingViewController::~NewMovingViewController() = default;

void NewMovingViewController::viewDidLoad()
{
    setTitle(detailTexts::newsTitle());
    navigationItem().title = detailTexts::newsTitle();
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    platform::View* root = view();
    const QColor background(235, 234, 236);
    root->setBackgroundColor(background);
    m_mainTable = new platform::TableView(QRectF(0, 0, root->width(), root->height()), platform::TableViewStyle::Plain,
                                          root);
    m_mainTable->setBackgroundColor(background);
    m_mainTable->show();
    QPointer<NewMovingViewController> self = this;
    // Keeps the table as large as the root view; the guards cover a table or view that is already
    // gone.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_mainTable && self->viewIfLoaded())
            self->m_mainTable->setFrame(QRectF(QPointF(0, 0), self->viewIfLoaded()->size()));
    });

    ui::PagedListOptions o;
    o.idKey = QStringLiteral("nid");
    // With 23 articles the pages bring 10, 10 and 3, and the short third page ends the loading.
    // With exactly 20, the second page is full, so a third, empty one is still asked for.
    o.pageSize = 10;
    o.moreOnlyWhenLastFull = true;
    // The next page is asked for when a scroll comes to rest at the end, however it was scrolled.
    o.loadMoreAtScrollEnd = true;
    o.check = ui::PagedListOptions::Check::ResultAndErrcode;
    o.alertWhenRefused = true;
    o.alertWhenFailed = true;
    o.networkPlaceholder = false;
    o.emptyText = detailTexts::noNews();
    o.refreshHud = detailTexts::pleaseWait();
    o.loadMoreHud = detailTexts::pleaseWait();
    o.refreshDateKey = QStringLiteral("NewMovingViewController");
    // Has to match the cell's own height, because its frames are fixed and do not adapt to another
    // one.
    o.rowHeight = NewMovingCell::kHeight;
    o.sectionHeaderHeight = 10;
    m_list = ui::PagedListBinder<>::create(weakAs<NewMovingViewController>(), m_mainTable, o);
    // Every page asks with the same type "1"; the binder gives the page and its size.
    m_list->send = [this](const ui::PageRequest& request, api::HttpClient& client) {
        client.posthomeNewslistWithhid(m_lnid, QStringLiteral("1"), request.pageIndex(), request.pageSizeText());
    };
    m_list->setCell<NewMovingCell>(QStringLiteral("NewMovingCell"),
                                   [](NewMovingCell& cell, const QJsonObject& row, const platform::IndexPath&) {
                                       cell.fill(BuildingNewsItem::fromJson(row));
                                   });
    // The article is read from the row's data and not from the cell, which may since have been
    // reused for another row.
    m_list->onSelect = [this](const QJsonObject& row, const platform::IndexPath&) {
        openArticle(BuildingNewsItem::fromJson(row));
    };
    // Comes last, as the refresh needs the options and callbacks set above.
    getData();
}

void NewMovingViewController::getData()
{
    // The binder is made in viewDidLoad(), so a call before that does nothing.
    if (m_list) m_list->refresh();
}

void NewMovingViewController::getMoreData()
{
    if (m_list) m_list->loadMore();
}

void NewMovingViewController::openArticle(const BuildingNewsItem& item)
{
    // Checked before the address is built, since the id is the one part of the item that leads to
    // its page.
    if (item.nid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(detailTexts::newsDetailFailed());
        return;
    }
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setTitle(detailTexts::newsDetailTitle());
    page->setUrlString(BuildingNewsItem::pageUrl(item.nid));
    // Outside a navigation controller nothing opens, and the new page is released on return.
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void NewMovingViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace property
