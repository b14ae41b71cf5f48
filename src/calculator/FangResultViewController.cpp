/*
 * Shows a calculation's result as a grouped table of name and value rows, with two grey notes
 * beneath it. Loading the view sets the title and back button, then builds the table if the type
 * string is "1". The table then calls back into this object for its cells, which pair two string
 * lists by row index. The type therefore has to be set before the view loads.
 */
#include "calculator/FangResultViewController.h"

#include "calculator/CalculatorBarItems.h"
#include "calculator/CalculatorStyle.h"
#include "calculator/CalculatorTexts.h"
#include "platform/screens/NavigationController.h"
#include "platform/lists/TableViewCell.h"

namespace calculator {

// A screen whose type was not "1" never built a table, hence the null check.
FangResultViewController::~FangResultViewController()
{
    // The table goes with the view after this object; it must not ask it for rows any more.
    if (m_oneTableView) {
        m_oneTableView->setDataSource(nullptr);
        m_oneTableView->setDelegate(nullptr);
    }
}

std::shared_ptr<FangResultViewController> FangResultViewController::init()
{
    return std::make_shared<FangResultViewController>();
}

void FangResultViewController::viewDidLoad()
{
    view()->setBackgroundColor(CalculatorStyle::resultBackground());
    initCustomNavgationBar();
    // Checked once, at load: with any other value the screen keeps its title and back button but
    // has no table, and the label lookups below return null.
    if (m_xianType == QStringLiteral("1"))
        buildList();
}

void FangResultViewController::initCustomNavgationBar()
{
    setTitle(QString::fromUtf8(texts::kResultTitle));
    // The button's closure is kept by this controller's own navigation item, so a shared pointer
    // in it would form a cycle and keep the screen alive. The locked copy holds the object until
    // the action returns, even if popping drops the last other reference.
    std::weak_ptr<FangResultViewController> weak = weakAs<FangResultViewController>();
    navigationItem().leftBarButtonItem = makeBackItem([weak] {
        if (auto self = weak.lock())
            self->leftBarBtnAction();
    });
    navigationItemChanged();
}

void FangResultViewController::leftBarBtnAction()
{
    // Outside a navigation stack there is nothing to pop, and the tap does nothing.
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void FangResultViewController::buildList()
{
    const int width = view()->width();

    m_btnView = new platform::View(QRectF(0, 0, width, 100));
    m_btnView->setBackgroundColor(Qt::transparent);
    for (int i = 0; i < 2; ++i) {
        // The notes stack at y = 10 and y = 30, inside the footer's height of 100; at a width of
        // 320 each is 280 wide, leaving 20 on both sides.
        auto* note = new platform::Label(QRectF(20, 10 + 20 * i, width - 40, 20), m_btnView);
        note->setBackgroundColor(Qt::transparent);
        note->setFontSize(14);
        note->setTextColor(Qt::gray);
        note->setTextAlignment(Qt::AlignCenter);
        note->setText(QString::fromUtf8(i == 0 ? texts::kResultNote1 : texts::kResultNote2));
    }

    m_oneTableView = new platform::TableView(QRectF(0, 0, width, view()->height()),
                                             platform::TableViewStyle::Grouped, view());
    // The source is set before reloadData, which needs it to fill the table.
    m_oneTableView->setDataSource(this);
    m_oneTableView->setDelegate(this);
    m_oneTableView->setAllowsSelection(false);
    m_oneTableView->setTableFooterView(m_btnView);
    m_oneTableView->show();
    m_oneTableView->reloadData();
}

platform::TableViewCell* FangResultViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                         const platform::IndexPath& path)
{
    const QString identifier = QStringLiteral("Cell");
    platform::TableViewCell* cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, identifier);
        cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    }
    // Set on reused cells too, since they still carry the text of the row they showed before.
    cell->setSeparatorInset(0);
    cell->setBackgroundColor(Qt::white);
    platform::Label* title = cell->textLabel();
    title->setFontSize(15);
    title->setTextColor(CalculatorStyle::gray());
    // A row beyond the end of either list gets blank text on that side: with 5 names and 4 values,
    // row 4 shows its name alone.
    title->setText(path.row < m_nameArray1.size() ? m_nameArray1.at(path.row) : QString());
    platform::Label* detail = cell->detailTextLabel();
    detail->setFontSize(16);
    detail->setTextColor(Qt::black);
    detail->setText(path.row < m_dataArray1.size() ? m_dataArray1.at(path.row) : QString());
    return cell;
}

platform::Label* FangResultViewController::titleLabelAt(int row) const
{
    if (!m_oneTableView)
        return nullptr;
    // Asks the table for its cell, not the data source method above, so the label is the table's
    // own; null if it has no cell for that row.
    platform::TableViewCell* cell = m_oneTableView->cellForRowAtIndexPath(platform::IndexPath::forRow(row, 0));
    return cell ? cell->textLabel() : nullptr;
}

platform::Label* FangResultViewController::detailLabelAt(int row) const
{
    if (!m_oneTableView)
        return nullptr;
    platform::TableViewCell* cell = m_oneTableView->cellForRowAtIndexPath(platform::IndexPath::forRow(row, 0));
    return cell ? cell->detailTextLabel() : nullptr;
}

}  // namespace calculator
