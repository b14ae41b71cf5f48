#include "clients/lists/NewTableViewCell.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"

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

NewTableViewCell::NewTableViewCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_nameLab = label(content, 16, true, style::nameText());
    m_telLab = label(content, 14, false, style::nameText());
    m_detailLab = label(content, 13, false, style::secondaryText());
    m_timeLab = label(content, 12, false, style::secondaryText());
    m_limageView = new platform::ImageView(content);
    m_limageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The whole left edge ticks the client, the image only shows it.
    m_btn = new platform::Button(content);
    QPointer<NewTableViewCell> self = this;
    m_btn->addTarget([self] { if (self) self->btnAction(); });
}

void NewTableViewCell::fill(const ClientListItem& item, bool checked)
{
    m_nameLab->setText(item.name);
    m_telLab->setText(item.phone);
    m_detailLab->setText(item.intention);
    m_timeLab->setText(item.createdtime);
    m_limageView->setImageNamed(checked ? QStringLiteral("check_p") : QStringLiteral("check_n"));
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
    m_nameLab->setFrame(48, 8, 110, 24);
    m_telLab->setFrame(162, 8, w - 174, 24);
    m_detailLab->setFrame(48, 34, w - 60, 22);
    m_timeLab->setFrame(48, 58, w - 60, 22);
    m_btn->raise();
}

}  // namespace clients
