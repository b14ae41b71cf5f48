#include "calculator/FangResultViewController.h"

#include "calculator/CalculatorBarItems.h"
#include "calculator/CalculatorStyle.h"
#include "calculator/CalculatorTexts.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/View.h"

#include <QScrollArea>

namespace calculator {

std::shared_ptr<FangResultViewController> FangResultViewController::init()
{
    return std::make_shared<FangResultViewController>();
}

void FangResultViewController::viewDidLoad()
{
    view()->setBackgroundColor(CalculatorStyle::resultBackground());
    initCustomNavgationBar();
    if (m_xianType == QStringLiteral("1"))
        buildList();
}

void FangResultViewController::initCustomNavgationBar()
{
    setTitle(QString::fromUtf8(texts::kResultTitle));
    std::weak_ptr<FangResultViewController> weak = weakAs<FangResultViewController>();
    navigationItem().leftBarButtonItem = makeBackItem([weak] {
        if (auto self = weak.lock())
            self->leftBarBtnAction();
    });
    navigationItemChanged();
}

void FangResultViewController::leftBarBtnAction()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void FangResultViewController::buildList()
{
    const int width = view()->width();

    // One grouped section: a 10-point gap, white rows of 44 points with full-width separators,
    // then the footer with the two notes. The rows are never selectable.
    auto* content = new platform::View();
    content->setBackgroundColor(CalculatorStyle::resultBackground());
    const int rows = numberOfRows();
    int y = kHeaderHeight;
    for (int i = 0; i < rows; ++i) {
        auto* cell = new platform::View(QRectF(0, y, width, kRowHeight), content);
        cell->setBackgroundColor(Qt::white);
        auto* title = new platform::Label(QRectF(15, 0, width / 2 - 15, kRowHeight), cell);
        title->setFontSize(15);
        title->setTextColor(CalculatorStyle::gray());
        title->setText(m_nameArray1.at(i));
        auto* detail = new platform::Label(QRectF(width / 2 - 30, 0, width / 2 + 15, kRowHeight), cell);
        detail->setFontSize(16);
        detail->setTextColor(Qt::black);
        detail->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        detail->setText(i < m_dataArray1.size() ? m_dataArray1.at(i) : QString());
        m_titleLabels.emplace_back(title);
        m_detailLabels.emplace_back(detail);
        auto* line = new platform::View(QRectF(0, 0, width, 1), cell);
        line->setBackgroundColor(QColor(200, 199, 204));
        if (i == rows - 1) {
            auto* bottom = new platform::View(QRectF(0, kRowHeight - 1, width, 1), cell);
            bottom->setBackgroundColor(QColor(200, 199, 204));
        }
        y += kRowHeight;
    }

    m_btnView = new platform::View(QRectF(0, y, width, 100), content);
    for (int i = 0; i < 2; ++i) {
        auto* note = new platform::Label(QRectF(20, 10 + 20 * i, width - 40, 20), m_btnView);
        note->setFontSize(14);
        note->setTextColor(Qt::gray);
        note->setTextAlignment(Qt::AlignCenter);
        note->setText(QString::fromUtf8(i == 0 ? texts::kResultNote1 : texts::kResultNote2));
    }
    content->resize(width, y + 100);

    m_oneTableView = new QScrollArea(view());
    m_oneTableView->setGeometry(0, 0, width, view()->height());
    m_oneTableView->setFrameShape(QFrame::NoFrame);
    m_oneTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_oneTableView->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_oneTableView->viewport()->setAutoFillBackground(false);
    m_oneTableView->setWidget(content);
    m_oneTableView->show();
}

platform::Label* FangResultViewController::titleLabelAt(int row) const
{
    return row >= 0 && row < int(m_titleLabels.size()) ? m_titleLabels[size_t(row)].data() : nullptr;
}

platform::Label* FangResultViewController::detailLabelAt(int row) const
{
    return row >= 0 && row < int(m_detailLabels.size()) ? m_detailLabels[size_t(row)].data() : nullptr;
}

}  // namespace calculator
