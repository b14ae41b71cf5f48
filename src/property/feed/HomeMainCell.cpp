/*
 * Builds the views of a feed row once, then refills and places them as the table reuses the cell.
 * The constructor gives the views their fixed styles, fill() puts in the values a FeedRow has
 * already decided, and layoutSubviews() works out the frames from the content width and the
 * virtual picture height. A tap on the heart or the recommend button passes on the id and tag last
 * set, so both must be set again for every row the cell shows.
 */
#include "property/feed/HomeMainCell.h"
#include "ui/UiTexts.h"

#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "property/PropertyStyle.h"
#include "property/PropertyTexts.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

HomeMainCell::HomeMainCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::Default);
    auto* content = contentView();
    m_picture = new platform::ImageView(content);
    m_picture->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_picture->setImageNamed(QStringLiteral("default_image1"));

    m_newBadge = new platform::Label(content);
    m_newBadge->setText(QStringLiteral("新"));
    m_newBadge->setFontSize(12, true);
    m_newBadge->setTextColor(Qt::white);
    m_newBadge->setBackgroundColor(style::red());
    m_newBadge->setTextAlignment(Qt::AlignCenter);
    m_newBadge->hide();

    m_collectButton = new platform::Button(content);
    m_collectButton->addTarget([this] { collectAction(); });
    m_collectButton->setAccessibleName(ui::texts::favouriteName());

    m_propertyName = new platform::Label(content);
    m_propertyName->setFontSize(15, true);
    m_propertyName->setTextColor(style::darkText());
    m_propertyPrice = new platform::Label(content);
    m_propertyPrice->setFontSize(13);
    m_propertyPrice->setTextColor(style::greyText());
    m_propertyTitle = new platform::Label(content);
    m_propertyTitle->setFontSize(13);
    m_propertyTitle->setTextColor(style::red());
    m_propertyTitle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recomAndTimer = new platform::Label(content);

    m_recommendButton = new platform::Button(content);
    m_recommendButton->setTitle(QString::fromUtf8(texts::kRecommendButton));
    m_recommendButton->setTitleColor(Qt::white);
    m_recommendButton->setBackgroundColor(style::red());
    m_recommendButton->setCornerRadius(4);
    m_recommendButton->setFontSize(13);
    m_recommendButton->addTarget([this] { nowRecommendAction(); });
}

void HomeMainCell::fill(const FeedRow& row)
{
    m_lid = row.lid;
    // A reused cell never keeps the former row's picture or badge.
    m_picture->setImageNamed(QStringLiteral("default_image1"));
    // With no address there is no new request to take over from the former row's, so that one is
    // cancelled; otherwise its picture could still arrive and cover the placeholder.
    if (row.pictureUrl.isEmpty())
        ui::RemoteImage::cancelImageRequest(m_picture);
    else
        ui::RemoteImage::setImageWithURL(m_picture, QUrl(row.pictureUrl), m_picture.data());
    m_newBadge->setVisible(row.showNewBadge);
    m_collectImage = row.collectImage;
    // The filled heart is the selected look, so that the heart says whether it is saved.
    m_collectButton->setBackgroundImageNamed(QStringLiteral("collect_n"));
    m_collectButton->setBackgroundImageNamed(QStringLiteral("collect_p"), platform::Button::Selected);
    m_collectButton->setSelected(row.collectImage == QStringLiteral("collect_p"));
    m_propertyName->setText(row.nameLine);
    m_propertyPrice->setText(row.priceLine);
    m_propertyTitle->setText(row.commissionLine);
    m_recomAndTimer->setAttributedRuns(row.recommendRuns);
}

void HomeMainCell::collectAction()
{
    // The delegate is held weakly, so a tap after the feed screen has gone does nothing.
    if (auto d = m_delegate.lock()) d->collectActionWithlid(m_lid, m_tag);
}

void HomeMainCell::nowRecommendAction()
{
    if (auto d = m_delegate.lock()) d->nowRecommendActionWithlid(m_lid, m_tag);
}

void HomeMainCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal ph = pictureHeight();
    m_picture->setFrame(10, 8, w - 20, ph);
    m_newBadge->setFrame(10, 8, 26, 18);
    m_collectButton->setFrame(w - 10 - 34, 12, 30, 30);
    // With a picture height of 96 the name stands at 110, the price at 132 and the last line at
    // 154, ending at 178 in the 186-point row. With 122 everything moves down 26 points, as much
    // as the row grows to reach 212.
    qreal y = 8 + ph + 6;
    m_propertyName->setFrame(10, y, w - 20, 20);
    y += 22;
    m_propertyPrice->setFrame(10, y, (w - 20) / 2, 18);
    m_propertyTitle->setFrame(10 + (w - 20) / 2, y, (w - 20) / 2, 18);
    y += 22;
    // The 90 points kept free hold the 80-point button and a gap of 10.
    m_recomAndTimer->setFrame(10, y, w - 20 - 90, 24);
    m_recommendButton->setFrame(w - 10 - 80, y, 80, 24);
}

}  // namespace property
