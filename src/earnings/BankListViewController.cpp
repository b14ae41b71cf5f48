/*
 * Shows the names from bankNames() as a table, passes the tapped one with its row to the delegate
 * and closes itself. The row count, the cells and the tap each read that list again and are linked
 * only by the row index, so its order must not change while the screen is open.
 */
#include "earnings/BankListViewController.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/WalletRecords.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

BankListViewController::BankListViewController()
{
    setTitle(texts::bankListTitle());
}

void BankListViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root, true);
    setView(root);
}

void BankListViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->reloadData();
}

void BankListViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

int BankListViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return int(bankNames().size());
}

platform::TableViewCell* BankListViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                       const platform::IndexPath& path)
{
    // A new cell is made for each call, so nothing is left over from another row.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    const QString name = bankNames().value(path.row);
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(style::rowTitle());
    cell->textLabel()->setText(name);
    // The bank's name is also its image's name, so changing one means changing the other.
    cell->imageView()->setImageNamed(name);
    return cell;
}

void BankListViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    const QString name = bankNames().value(path.row);
    // value() gives an empty string for a row outside the list; such a tap leaves the screen open.
    if (name.isEmpty()) return;
    // The screen closes even if the delegate is gone.
    if (auto d = m_delegate.lock()) d->BankListWith(name, path.row);
    popScreen(*this);
}

}  // namespace earnings
