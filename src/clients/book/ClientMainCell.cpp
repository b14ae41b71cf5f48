#include "clients/book/ClientMainCell.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"
#include "platform/views/Button.h"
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

ClientMainCell::ClientMainCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_userName = label(content, 16, true, style::nameText());
    m_uesrPhone = label(content, 14, false, style::nameText());
    m_contonText = label(content, 13, false, style::secondaryText());
    m_timer = label(content, 12, false, style::secondaryText());
    m_nowButton = new platform::Button(content);
    m_nowButton->setTitle(QStringLiteral("立即推荐"));
    m_nowButton->setTitleColor(style::red());
    m_nowButton->setFontSize(14);
    m_nowButton->setBorder(1, style::red());
    m_nowButton->setCornerRadius(4);
    QPointer<ClientMainCell> self = this;
    m_nowButton->addTarget([self] {
        if (self) self->nowRecommendAction();
    });
    setSelectionStyle(platform::TableViewCellSelectionStyle::Default);
}

void ClientMainCell::fill(const ClientListItem& item)
{
    m_lid = item.id;
    m_userName->setText(item.name);
    m_uesrPhone->setText(item.phone);
    m_contonText->setText(item.intention);
    m_timer->setText(item.createdtime);
}

void ClientMainCell::nowRecommendAction()
{
    if (auto d = m_delegate.lock()) d->clientMainNowRecommendWithTag(m_tag);
}

void ClientMainCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal buttonW = m_nowButton->isHidden() ? 0 : 80;
    m_userName->setFrame(12, 8, 110, 24);
    m_uesrPhone->setFrame(126, 8, w - 138 - buttonW, 24);
    m_contonText->setFrame(12, 34, w - 24 - buttonW, 22);
    m_timer->setFrame(12, 58, w - 24 - buttonW, 22);
    m_nowButton->setFrame(w - 84, 28, 72, 32);
}

}  // namespace clients
