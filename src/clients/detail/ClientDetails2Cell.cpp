/*
 * Builds the row with a client's wishes, the recommendations left and the button to recommend
 * further. One flag decides whether that button works: setNowBtnAcceptsTaps sets it together with
 * the mouse handling, and continueAction checks it before calling the delegate. The flag starts
 * off, so the row's user has to switch it on.
 */
#include "clients/detail/ClientDetails2Cell.h"

#include "clients/ClientStyle.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace clients {

ClientDetails2Cell::ClientDetails2Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    platform::View* content = contentView();
    m_conutText = new platform::Label(content);
    m_conutText->setFontSize(14);
    m_conutText->setTextColor(style::nameText());
    m_conutText->setNumberOfLines(1);
    m_conutText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_recommendLeft = new platform::Label(content);
    m_recommendLeft->setFontSize(12);
    m_recommendLeft->setTextColor(style::secondaryText());
    m_recommendLeft->setNumberOfLines(1);
    m_recommendLeft->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nowBtn = new platform::Button(content);
    m_nowBtn->setTitle(QStringLiteral("推荐楼盘"));
    m_nowBtn->setFontSize(14);
    QPointer<ClientDetails2Cell> self = this;
    m_nowBtn->addTarget([self] { if (self) self->continueAction(); });
    // Has to follow the making of m_nowBtn, which it touches without a check.
    setNowBtnAcceptsTaps(false);
}

void ClientDetails2Cell::setNowBtnAcceptsTaps(bool on)
{
    m_acceptsTaps = on;
    // A greyed button lets touches through to the row, as a button that takes no touches does.
    m_nowBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void ClientDetails2Cell::continueAction()
{
    // The mouse attribute holds back mouse events only; this check also stops a direct call of
    // this method.
    if (!m_acceptsTaps) return;
    if (auto d = m_delegate.lock()) d->action();
}

void ClientDetails2Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_conutText->setFrame(12, 8, w - 24, 24);
    m_recommendLeft->setFrame(12, 36, w - 120, 24);
    m_nowBtn->setFrame(w - 96, 32, 84, 30);
}

}  // namespace clients
