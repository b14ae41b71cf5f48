#include "clients/lists/NewTableViewCell.h"

#include "clients/ClientListItem.h"

namespace clients {

NewTableViewCell::NewTableViewCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_lines.create(content);
    m_limageView = new platform::ImageView(content);
    m_limageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The whole left edge ticks the client, the image only shows it.
    m_btn = new platform::Button(content);
    // The button is what a screen reader ticks: it says whether the picture under it is ticked.
    m_btn->setTicks(true);
    QPointer<NewTableViewCell> self = this;
    m_btn->addTarget([self] { if (self) self->btnAction(); });
}

void NewTableViewCell::fill(const ClientListItem& item, bool checked)
{
    m_lines.fill(item, item.createdtime);
    m_limageView->setImageNamed(checked ? QStringLiteral("check_p") : QStringLiteral("check_n"));
    m_btn->setSelected(checked);
}

void NewTableViewCell::btnAction()
{
    if (auto d = m_delegate.lock()) d->resultnewBtn(0, m_tag);
}

void NewTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_btn->setFrame(0, 0, 48, 89);
    m_limageView->setFrame(12, 32, 24, 24);
    m_lines.layout(w, 48);
    m_btn->raise();
}

}  // namespace clients
