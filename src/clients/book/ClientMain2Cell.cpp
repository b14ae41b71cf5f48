#include "clients/book/ClientMain2Cell.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace clients {

namespace {
platform::Label* label(QWidget* parent, qreal size, bool bold, const QColor& colour)
{
    auto* l = new platform::Label(parent);
    l->setFontSize(size, bold);
    l->setTextColor(colour);
    l->setNumberOfLines(1);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}  // namespace

ClientMain2Cell::ClientMain2Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    // Sized before any picture is set: pictures are drawn for the view's size.
    m_clientSautsImage = new platform::ImageView(QRectF(12, 29, 30, 30), content);
    m_clientSautsImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_clientSautsImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_userName = label(content, 16, true, style::nameText());
    m_uesrPhone = label(content, 14, false, style::nameText());
    m_contonText = label(content, 13, false, style::secondaryText());
    m_contonText->hide();
    m_timer = label(content, 12, false, style::secondaryText());
    m_commission = label(content, 13, false, style::secondaryText());
}

void ClientMain2Cell::fill(const ClientListItem& item)
{
    m_lid = item.id;
    m_userName->setText(item.name);
    m_uesrPhone->setText(item.phone);
    m_contonText->setText(item.intention);
    m_timer->setText(item.changeTimeText());
    m_clientSautsImage->setImageNamed(item.statusIconName());
    m_commission->setText(item.lateststatus.housename);
}

void ClientMain2Cell::fillForProperty(const ClientListItem& item)
{
    fill(item);
    m_timer->setText(item.createdtime);
}

void ClientMain2Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_clientSautsImage->setFrame(12, 29, 30, 30);
    m_userName->setFrame(54, 8, 110, 24);
    m_uesrPhone->setFrame(168, 8, w - 180, 24);
    m_commission->setFrame(54, 34, w - 66, 22);
    m_contonText->setFrame(54, 34, w - 66, 22);
    m_timer->setFrame(54, 58, w - 66, 22);
}

}  // namespace clients
