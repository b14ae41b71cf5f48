/*
 * Shows the list of transfers by handing nearly all the work to a PagedListBinder. viewDidLoad()
 * describes the request path, page size, texts and heights, tells the binder how to turn a JSON
 * object into a TransferRecord and a record into a cell, and then asks for the first load. The
 * table must exist before the binder, and the binder before getData().
 */
#include "earnings/TransferRecordViewController.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsTexts.h"
#include "earnings/TransferRecordCell.h"
#include "platform/views/View.h"

namespace earnings {

TransferRecordViewController::TransferRecordViewController()
{
    setTitle(texts::recordsTitle());
}

void TransferRecordViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root);
    setView(root);
}

void TransferRecordViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    ui::PagedListOptions o;
    o.path = QStringLiteral("wealth/gettransferlist");
    o.pageSize = 10;
    o.moreOnlyWhenLastFull = true;
    o.alertWhenFailed = true;
    o.unreadableShowsNetworkError = true;
    o.refreshDateKey = QStringLiteral("TransferRecordViewController");
    o.loadMoreAtScrollEnd = true;
    o.emptyText = texts::noRecords();
    o.rowHeight = TransferRecordCell::kHeight;
    o.sectionFooterHeight = 10;
    ui::PagedListBinder<TransferRecord>::RowSettings rows;
    // Always yields a record, so no row is rejected at this step.
    rows.parse = [](const QJsonObject& o) { return std::optional<TransferRecord>(transferRecord(o)); };
    // Transfers carry no id: none is ever taken for a repeat.
    rows.idOf = [](const TransferRecord&) { return QString(); };
    // The screen owns the binder, so the binder is given only a weak reference back; a strong one
    // would keep both alive.
    m_list = ui::PagedListBinder<TransferRecord>::create(weakAs<TransferRecordViewController>(), m_mainTable, o, rows);
    m_list->setCell<TransferRecordCell>(QStringLiteral("TransferRecordCell"),
                                        [](TransferRecordCell& cell, const TransferRecord& record,
                                           const platform::IndexPath&) { cell.fill(record); });
    // Comes last because getData() uses m_list without checking it.
    getData();
}

void TransferRecordViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void TransferRecordViewController::getData()
{
    m_list->refresh();
}

}  // namespace earnings
