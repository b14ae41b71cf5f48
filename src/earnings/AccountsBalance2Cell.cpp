/*
 * Creates the six labels of an income row once, at fixed places, and afterwards changes just their
 * texts and the badge colour as the cell is filled for one income after another.
 */
#include "earnings/AccountsBalance2Cell.h"

#include "earnings/EarningsStyle.h"
#include "earnings/WalletRecords.h"
#include "platform/core/Application.h"
#include "platform/views/Label.h"

namespace earnings {

AccountsBalance2Cell::AccountsBalance2Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("AccountsBalance2Cell"))
{
    // The frames are worked out here once, from the screen's width. At 320 the property and date
    // lines run from 10 to 200, exactly where the amount and state column begins, and that column
    // ends at 310, leaving a margin of 10.
    const qreal w = platform::Application::screenWidth();
    auto label = [this](const QRectF& frame, qreal size, const QColor& color, bool bold = false) {
        auto* l = new platform::Label(frame, contentView());
        l->setFontSize(size, bold);
        l->setTextColor(color);
        return l;
    };
    m_userName = label(QRectF(10, 8, 90, 20), 15, style::rowTitle(), true);
    // Starts 4 after the name's right edge at 100, so a long name cannot run under the badge.
    m_statusLab = label(QRectF(104, 9, 62, 18), 12, Qt::white);
    m_statusLab->setTextAlignment(Qt::AlignCenter);
    m_hname = label(QRectF(10, 30, w - 130, 18), 13, style::caption());
    m_incomedate = label(QRectF(10, 50, w - 130, 16), 12, style::secondary());
    m_commission = label(QRectF(w - 120, 10, 110, 24), 17, style::amount(), true);
    m_commission->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_transferstate = label(QRectF(w - 120, 40, 110, 20), 13, style::caption());
    m_transferstate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void AccountsBalance2Cell::fill(const IncomeRow& row)
{
    // Formats nothing: the date, amount and state arrive as finished texts in the row.
    m_userName->setText(row.clientName);
    m_hname->setText(row.houseName);
    m_incomedate->setText(row.dateText);
    m_commission->setText(row.amount.text);
    m_transferstate->setText(row.state.text);
    m_statusLab->setText(row.typeText);
    // Every fill sets the badge colour, so a reused cell never keeps the previous row's blue.
    m_statusLab->setBackgroundColor(row.viewingCommission ? style::viewingBadge() : style::dealBadge());
}

}  // namespace earnings
