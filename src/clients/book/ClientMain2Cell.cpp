#include "clients/book/ClientMain2Cell.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"
#include "clients/ClientStatus.h"
#include "clients/ClientTexts.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace clients {

ClientMain2Cell::ClientMain2Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    // Sized before any picture is set: pictures are drawn for the view's size.
    m_clientSautsImage = new platform::ImageView(QRectF(12, 29, 30, 30), content);
    m_clientSautsImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_clientSautsImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lines.create(content);
    m_lines.wishes->hide();
    m_commission = clientRowLabel(content, 13, false, style::secondaryText());
}

void ClientMain2Cell::fill(const ClientListItem& item)
{
    m_lid = item.id;
    m_lines.fill(item, item.changeTimeText());
    m_clientSautsImage->setImageNamed(item.statusIconName());
    // The icon shows the client's stage: a screen reader hears it by the stage's name, with any
    // number the icon draws.
    QString stage = item.iscommission == 1 ? texts::statusSettled() : ClientStatus::nameOfStatus(int(item.lateststatus.status));
    const QString drawn = platform::Image::wordsOf(m_clientSautsImage->image());
    if (!stage.isEmpty() && !drawn.isEmpty()) stage += QStringLiteral("，") + drawn;
    m_clientSautsImage->setAccessibleName(m_clientSautsImage->image().isNull() ? QString() : stage);
    m_commission->setText(item.lateststatus.housename);
}

void ClientMain2Cell::fillForProperty(const ClientListItem& item)
{
    fill(item);
    m_lines.time->setText(item.createdtime);
}

void ClientMain2Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_clientSautsImage->setFrame(12, 29, 30, 30);
    m_lines.layout(w, 54);
    // In the wishes' place, which stays hidden.
    m_commission->setFrame(54, 34, w - 66, 22);
}

}  // namespace clients
