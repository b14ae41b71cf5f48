/*
 * Lays out one withdrawal row from the screen width at construction and leaves its texts and tick
 * to the table's data source, which fills them in each time the cell is used.
 */
#include "earnings/BalanceOutCell.h"

#include "earnings/EarningsStyle.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace earnings {

BalanceOutCell::BalanceOutCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("BalanceOutCell"))
{
    const qreal w = platform::Application::screenWidth();
    m_selectedButton = new platform::Button(QRectF(10, 13, 24, 24), contentView());
    m_selectedButton->setImageNamed(QStringLiteral("check_n"));
    m_selectedButton->setImageNamed(QStringLiteral("check_p"), platform::Button::Selected);
    // Lets a tap on the mark fall through to the row, whose selection does the ticking.
    m_selectedButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On a 375 wide screen the name runs from 44 to 255 and the amount from 255 to 365.
    m_hname = new platform::Label(QRectF(44, 0, w - 164, kHeight), contentView());
    m_hname->setFontSize(15);
    m_hname->setTextColor(style::rowTitle());
    m_commission = new platform::Label(QRectF(w - 120, 0, 110, kHeight), contentView());
    m_commission->setFontSize(15, true);
    m_commission->setTextColor(style::amount());
    m_commission->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

}  // namespace earnings
