/*
 * Builds the row with the picture banner and two count labels under it, and passes banner taps on
 * to the delegate. The banner is rebuilt at each fill inside m_ad, while the labels live as long
 * as the cell and get their texts through the accessors.
 */
#include "property/older/PropertyDetails1Cell.h"

#include "platform/core/Application.h"

namespace property {

PropertyDetails1Cell::PropertyDetails1Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    m_ad = new platform::View(contentView());
    m_brokers = new platform::Label(contentView());
    m_brokers->setFontSize(13);
    m_clients = new platform::Label(contentView());
    m_clients->setFontSize(13);
    m_clients->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PropertyDetails1Cell::setCellTitleArray(const QStringList& titles, const QStringList& images)
{
    // Deleting the old banner ends its timer; a pile of banners would each keep advancing.
    delete m_banner.data();
    // layoutSubviews sizes m_ad but not the banner, so the banner keeps this screen width until
    // the next fill.
    const qreal w = platform::Application::screenWidth();
    m_banner = new ui::WQScrollerView(images, titles, 120, m_ad);
    m_banner->setFrame(QRectF(0, 0, w, 120));
    m_banner->setVDelegate(static_cast<ui::ValueClickDelegate*>(this));
    m_banner->show();
}

void PropertyDetails1Cell::buttonClick(int index, const QString& title)
{
    // The delegate is held weakly; once it is gone, a tap has no effect.
    if (auto d = m_delegate.lock()) d->wqImageDelegateWithNumber(index, title);
}

void PropertyDetails1Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_ad->setFrame(QRectF(0, 0, w, 120));
    // The halves meet in the middle with 10 points free outside: at width 320 they cover 10 to 160
    // and 160 to 310.
    m_brokers->setFrame(QRectF(10, 126, w / 2 - 10, 30));
    m_clients->setFrame(QRectF(w / 2, 126, w / 2 - 10, 30));
}

}  // namespace property
