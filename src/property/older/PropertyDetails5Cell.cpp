/*
 * Shows one news item with its picture on the left and title and summary on the right. showNews
 * can be called again on a reused cell, so it replaces everything the former item left, including
 * a picture still loading.
 */
#include "property/older/PropertyDetails5Cell.h"

#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

PropertyDetails5Cell::PropertyDetails5Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    m_image = new platform::ImageView(contentView());
    m_image->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_image->setImageNamed(QStringLiteral("default_image2"));
    m_title = new platform::Label(contentView());
    m_title->setFontSize(15, true);
    m_content = new platform::Label(contentView());
    m_content->setFontSize(13);
    m_content->setTextColor(platform::rgb(136, 136, 136));
    m_content->setNumberOfLines(2);
    m_content->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PropertyDetails5Cell::showNews(const QString& nid, const QString& title, const QString& content,
                                    const QString& pictureUrl)
{
    m_lid = nid;
    m_title->setText(title);
    m_content->setText(content);
    // The old request has to end before the image is reset; otherwise a late picture of the former
    // item could replace the default or the new one.
    ui::RemoteImage::cancelImageRequest(m_image);
    m_image->setImageNamed(QStringLiteral("default_image2"));
    if (!pictureUrl.isEmpty()) ui::RemoteImage::setImageWithURL(m_image, QUrl(pictureUrl), m_image.data());
}

void PropertyDetails5Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // The picture ends at 81, leaving 10 points in a row of 91. The texts start 10 points to its
    // right, and their width of w - 120 leaves 10 free at the edge.
    m_image->setFrame(QRectF(10, 10, 90, 71));
    m_title->setFrame(QRectF(110, 10, w - 120, 22));
    m_content->setFrame(QRectF(110, 36, w - 120, 44));
}

}  // namespace property
