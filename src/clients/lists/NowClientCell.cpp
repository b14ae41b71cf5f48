/*
 * Builds the text lines and the check button once, in the constructor, then refills the texts per
 * client and positions everything anew at each layout.
 */
#include "clients/lists/NowClientCell.h"

#include "clients/ClientListItem.h"

namespace clients {

namespace {
constexpr qreal kCheckSize = 24;
}  // namespace

NowClientCell::NowClientCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_lines.create(content);
    m_collectButton = new platform::Button(QRectF(0, 0, kCheckSize, kCheckSize), content);
    m_collectButton->setBackgroundImageNamed(QStringLiteral("check_n"));
    m_collectButton->setBackgroundImageNamed(QStringLiteral("check_p"), platform::Button::Selected);
}

void NowClientCell::fill(const ClientListItem& item) { m_lines.fill(item, item.createdtime); }

void NowClientCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // The 48 is the button's 24 plus 12 on either side, matching the frame below. At width 320 the
    // button spans 284 to 308.
    m_lines.layout(w, 12, kCheckSize + 24);
    m_collectButton->setFrame(w - 12 - kCheckSize, (h - kCheckSize) / 2, kCheckSize, kCheckSize);
}

}  // namespace clients
