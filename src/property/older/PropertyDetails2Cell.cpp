/*
 * Lays out two single labels, a bold red one over a small grey one, whose texts are set from
 * outside through the accessors.
 */
#include "property/older/PropertyDetails2Cell.h"

namespace property {

PropertyDetails2Cell::PropertyDetails2Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    m_commission = new platform::Label(contentView());
    m_commission->setFontSize(15, true);
    m_commission->setTextColor(platform::rgb(255, 80, 80));
    m_preferential = new platform::Label(contentView());
    m_preferential->setFontSize(13);
    m_preferential->setTextColor(platform::rgb(136, 136, 136));
}

void PropertyDetails2Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_commission->setFrame(QRectF(10, 8, w - 20, 26));
    // Starts 2 points under the first label and ends at 58, inside the 67 points that
    // olderDetailSections gives this row.
    m_preferential->setFrame(QRectF(10, 36, w - 20, 22));
}

}  // namespace property
