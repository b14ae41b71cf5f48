/*
 * Builds the balance row from two labels, a fixed caption and a large figure that stays empty
 * until the page sets its text.
 */
#include "earnings/WealthMainCell.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Label.h"

namespace earnings {

WealthMainCell::WealthMainCell(const QString& reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier)
{
    // Frames are fixed once, from the screen's width; the figure runs from 54 to 104, inside the
    // row's height of 129.
    const qreal w = platform::Application::screenWidth();
    m_caption = new platform::Label(QRectF(20, 24, w - 40, 20), contentView());
    m_caption->setText(texts::balanceCaption());
    m_caption->setFontSize(14);
    m_caption->setTextColor(style::caption());
    m_balance = new platform::Label(QRectF(20, 54, w - 60, 50), contentView());
    m_balance->setFontSize(38, true);
    m_balance->setTextColor(style::amount());
}

}  // namespace earnings
