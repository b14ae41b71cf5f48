/*
 * Stacks four labels of one style, three single lines and a taller fourth, to be filled through
 * the accessors.
 */
#include "property/older/PropertyDetails3Cell.h"

namespace property {

PropertyDetails3Cell::PropertyDetails3Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    for (auto& label : m_labels) {
        label = new platform::Label(contentView());
        label->setFontSize(14);
        label->setTextColor(platform::rgb(51, 51, 51));
    }
    m_labels[3]->setNumberOfLines(2);
}

void PropertyDetails3Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // The tops are 6, 32 and 58, so the third line ends at 82, just where the two-line address
    // begins.
    for (int i = 0; i < 3; ++i) m_labels[i]->setFrame(QRectF(10, 6 + i * 26, w - 20, 24));
    m_labels[3]->setFrame(QRectF(10, 82, w - 20, 38));
}

}  // namespace property
