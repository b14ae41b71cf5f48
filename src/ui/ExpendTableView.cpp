/*
 * Shows parallel lists of names and values as rows in an inner grouped table, with this view as
 * both its data source and its delegate. Each setter stores its list and reloads, and the cells
 * are then filled from both lists by row number. A tap goes on to the delegate without saying
 * which row it was.
 */
#include "ui/ExpendTableView.h"

#include "platform/views/Label.h"
#include "platform/lists/TableViewCell.h"
#include "ui/UiTexts.h"

namespace ui {

namespace {
const QString kRowCellId = QStringLiteral("ExpendRow");
}

ExpendTableView::ExpendTableView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    // No names are set yet, so the table starts 30 high.
    m_table = new platform::TableView(QRectF(10, 10, 300, tableHeight()), platform::TableViewStyle::Grouped, this);
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setScrollEnabled(false);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setRowHeight(kRowHeight);
    m_table->registerCell(kRowCellId, [] {
        return new platform::TableViewCell(platform::TableViewCellStyle::Default, kRowCellId);
    });
    m_table->setDataSource(platform::WeakRef<platform::TableViewDataSource>::guarded(this, this));
    m_table->setDelegate(platform::WeakRef<platform::TableViewDelegate>::guarded(this, this));
}

// The names alone decide the row count. The reload leaves the table's frame as it is: three names
// need 3 × 38 + 30 = 144, which the owner has to apply.
void ExpendTableView::setNameAry(const QStringList& names)
{
    m_names = names;
    m_table->reloadData();
}

// Values beyond the last name get no row.
void ExpendTableView::setDataAry(const QStringList& values)
{
    m_values = values;
    m_table->reloadData();
}

platform::TableViewCell* ExpendTableView::cellForRowAtIndexPath(platform::TableView& table,
                                                                const platform::IndexPath& path)
{
    platform::TableViewCell* cell = table.dequeueReusableCell(kRowCellId);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // A reused row keeps nothing of the row it showed before.
    const auto old = cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : old) delete child;

    auto* name = new platform::Label(QRectF(10, 9, 100, 20), cell->contentView());
    name->setFontSize(18);
    name->setBackgroundColor(Qt::transparent);
    name->setText(m_names.value(path.row));
    // Qt keeps a child hidden when it is added to a parent already on screen, so each new label is
    // shown explicitly.
    name->show();
    auto* value = new platform::Label(QRectF(140, 10, 120, 18), cell->contentView());
    value->setFontSize(16);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextColor(Qt::blue);
    value->setBackgroundColor(Qt::transparent);
    // A shorter list of values leaves the row's value empty rather than failing.
    value->setText(m_values.value(path.row));
    value->show();
    return cell;
}

void ExpendTableView::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, false);
    if (m_delegate) m_delegate->clooseTab(texts::tapped());
}

}  // namespace ui
