/*
 * Lays out and fills one row of the transfer list. The constructor places an empty logo and five
 * labels in the content view; fill() copies a ready-made TransferRecord into them, with the
 * state's colour coming from the record too. A cell can be filled again for another record, so
 * fill() sets every part that differs between records and leaves nothing from the last one.
 */
#include "earnings/TransferRecordCell.h"

#include "earnings/EarningsStyle.h"
#include "earnings/WalletRecords.h"
#include "platform/core/Application.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

TransferRecordCell::TransferRecordCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("TransferRecordCell"))
{
    // The frames follow the screen's width, not the cell's, and are set only here.
    const qreal w = platform::Application::screenWidth();
    m_bankImage = new platform::ImageView(QRectF(10, 15, 40, 40), contentView());
    m_bankImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    auto label = [this](const QRectF& frame, qreal size, const QColor& color, bool bold = false) {
        auto* l = new platform::Label(frame, contentView());
        l->setFontSize(size, bold);
        l->setTextColor(color);
        return l;
    };
    // At w = 375 the left texts run from 60 to 245 and the amount column from 245 to 365, so a
    // change to 190 or 130 needs the other checked.
    m_bankName = label(QRectF(60, 10, w - 190, 20), 15, style::rowTitle(), true);
    m_tailnum = label(QRectF(60, 32, w - 190, 16), 12, style::caption());
    m_transferdate = label(QRectF(60, 50, w - 190, 16), 12, style::secondary());
    m_sum = label(QRectF(w - 130, 10, 120, 24), 17, style::amount(), true);
    m_sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_transferstate = label(QRectF(w - 130, 40, 120, 20), 13, style::caption());
    m_transferstate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void TransferRecordCell::fill(const TransferRecord& record)
{
    m_bankName->setText(record.bankName);
    m_transferstate->setText(record.state.text);
    // Set on each fill, since the constructor's caption colour is only a start value.
    m_transferstate->setTextColor(record.state.color);
    // An unknown bank shows no logo rather than the previous row's.
    if (record.logo.isEmpty()) m_bankImage->setImage(QImage());
    else m_bankImage->setImageNamed(record.logo);
    m_transferdate->setText(record.dateText);
    m_tailnum->setText(record.tailnum);
    m_sum->setText(record.sum);
}

}  // namespace earnings
