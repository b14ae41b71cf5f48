/*
 * Builds and lays out a client row with a recommend button. The constructor creates the views
 * once, and fill puts in one client's data. A tap reaches the delegate with the row's tag, which
 * fill does not set, so the tag has to be set separately for each row.
 */
#include "clients/book/ClientMainCell.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"
#include "platform/views/Button.h"

namespace clients {

ClientMainCell::ClientMainCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_lines.create(content);
    m_nowButton = new platform::Button(content);
    m_nowButton->setTitle(QStringLiteral("立即推荐"));
    m_nowButton->setTitleColor(style::red());
    m_nowButton->setFontSize(14);
    m_nowButton->setBorder(1, style::red());
    m_nowButton->setCornerRadius(4);
    // Guarded, so a tap callback that outlives the cell does nothing.
    QPointer<ClientMainCell> self = this;
    m_nowButton->addTarget([self] {
        if (self) self->nowRecommendAction();
    });
    setSelectionStyle(platform::TableViewCellSelectionStyle::Default);
}

void ClientMainCell::fill(const ClientListItem& item)
{
    m_lid = item.id;
    m_lines.fill(item, item.createdtime);
}

void ClientMainCell::nowRecommendAction()
{
    // Without a living delegate the tap is dropped.
    if (auto d = m_delegate.lock()) d->clientMainNowRecommendWithTag(m_tag);
}

void ClientMainCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal buttonW = m_nowButton->isHidden() ? 0 : 80;
    m_lines.layout(w, 12, buttonW);
    // Starting at w - 84 and 72 wide, the button ends 12 short of the right edge.
    m_nowButton->setFrame(w - 84, 28, 72, 32);
}

}  // namespace clients
