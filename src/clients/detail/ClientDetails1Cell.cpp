/*
 * Builds the row with a client's name, sex and phone beside two bordered buttons, and places it
 * all by hand. The constructor makes the views once. A tap goes through messageAction or
 * phoneAction to the delegate with the row's tag as its only argument, so both tag and delegate
 * must be set for a tap to reach the right client.
 */
#include "clients/detail/ClientDetails1Cell.h"

#include "clients/ClientStyle.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace clients {

ClientDetails1Cell::ClientDetails1Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    platform::View* content = contentView();
    // The labels let mouse events pass, so only the two buttons take taps of their own.
    const auto label = [content](qreal size, bool bold, const QColor& colour) {
        auto* l = new platform::Label(content);
        l->setFontSize(size, bold);
        l->setTextColor(colour);
        l->setNumberOfLines(1);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    m_userName = label(17, true, style::nameText());
    m_userSex = label(14, false, style::secondaryText());
    m_userPhone = label(14, false, style::nameText());
    const auto button = [content](const QString& title) {
        auto* b = new platform::Button(content);
        b->setTitle(title);
        b->setTitleColor(style::red());
        b->setFontSize(14);
        b->setBorder(1, style::red());
        b->setCornerRadius(4);
        return b;
    };
    m_message = button(QStringLiteral("短信"));
    m_phone = button(QStringLiteral("电话"));
    QPointer<ClientDetails1Cell> self = this;
    m_message->addTarget([self] { if (self) self->messageAction(); });
    m_phone->addTarget([self] { if (self) self->phoneAction(); });
}

void ClientDetails1Cell::messageAction()
{
    // A delegate that is gone or was not set locks to null, and the tap is dropped.
    if (auto d = m_delegate.lock()) d->messageTag(m_tag);
}

void ClientDetails1Cell::phoneAction()
{
    if (auto d = m_delegate.lock()) d->phoneTag(m_tag);
}

void ClientDetails1Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // At a width of 320 the name ends at 150, the sex runs from 154 to 184 and the SMS button
    // starts at 196.
    const qreal w = contentView()->width();
    // The sex ends well clear of the SMS button, so the ring round the button never hides it.
    m_userName->setFrame(12, 8, w - 182, 26);
    m_userSex->setFrame(w - 166, 8, 30, 26);
    m_userPhone->setFrame(12, 36, w - 150, 24);
    m_message->setFrame(w - 124, 18, 52, 32);
    m_phone->setFrame(w - 64, 18, 52, 32);
}

}  // namespace clients
