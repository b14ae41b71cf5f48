/*
 * Gives the cell one child view and stretches it over the content view on every layout pass.
 */
#include "property/detail/PropertyDetails7Cell.h"

namespace property {

PropertyDetails7Cell::PropertyDetails7Cell(QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    m_lapView = new platform::View(contentView());
    m_lapView->setObjectName(QStringLiteral("lapView"));
    m_lapView->show();
}

void PropertyDetails7Cell::layoutSubviews()
{
    // The base class goes first, so the frame below uses the size it leaves.
    platform::TableViewCell::layoutSubviews();
    m_lapView->setFrame(QRectF(0, 0, contentView()->width(), contentView()->height()));
}

}  // namespace property
