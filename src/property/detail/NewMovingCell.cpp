/*
 * Shows one news article as a picture beside three lines of text. The constructor sets all frames
 * once, and fill() overwrites every view, so that a reused row carries nothing over from its last
 * article.
 */
#include "property/detail/NewMovingCell.h"

#include "platform/core/Application.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

NewMovingCell::NewMovingCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier, parent)
{
    // The text column runs from 120 to 10 short of the screen's right edge: a width of 375 gives
    // labels 245 wide.
    const qreal W = platform::Application::screenWidth();
    m_imageView = new platform::ImageView(QRectF(10, 10, 100, 75), contentView());
    m_imageView->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_titleLabel = new platform::Label(QRectF(120, 8, W - 130, 22), contentView());
    m_titleLabel->setFontSize(15, true);
    m_conentText = new platform::Label(QRectF(120, 31, W - 130, 36), contentView());
    m_conentText->setFontSize(12);
    m_conentText->setNumberOfLines(2);
    m_conentText->setTextColor(QColor(120, 120, 120));
    // The labels stack at 8 to 30, 31 to 67 and 68 to 86, which has to fit within kHeight.
    m_timerLabel = new platform::Label(QRectF(120, 68, W - 130, 18), contentView());
    m_timerLabel->setFontSize(11);
    m_timerLabel->setTextColor(QColor(160, 160, 160));
}

void NewMovingCell::fill(const BuildingNewsItem& item)
{
    m_lid = item.nid;
    m_titleLabel->setText(item.ntitle);
    m_conentText->setText(item.ncontent);
    m_timerLabel->setText(item.npublishedtime);
    // Set before any request, so the previous article's picture is gone while the new one loads or
    // when there is none.
    m_imageView->setImageNamed(QStringLiteral("default_image2"));
    const QString url = item.pictureUrl();
    // A reused row keeps no request of its previous article.
    if (url.isEmpty()) ui::RemoteImage::cancelImageRequest(m_imageView);
    else ui::RemoteImage::setImageWithURL(m_imageView, QUrl(url), m_imageView.data());
}

}  // namespace property
