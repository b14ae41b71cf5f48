/*
 * Builds the property card, a picture with four lines of text beside it, and fills it from a
 * record. The views are made once in the constructor and refilled for each row. A record becomes
 * row text in the cell's style and then passes through the virtual show, where a derived row can
 * add its own part.
 */
#include "property/pickers/ShopMainCell.h"

#include "platform/views/Image.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

namespace {
const QColor kTitle = platform::rgb(51, 51, 51);
const QColor kDetailGrey = platform::rgb(136, 136, 136);
const QColor kMoneyRed = platform::rgb(255, 80, 80);
}  // namespace

ShopMainCell::ShopMainCell() : ShopMainCell(kReuseIdentifier, PropertyRowStyle::Plain) {}

ShopMainCell::ShopMainCell(const char* reuseIdentifier, PropertyRowStyle style)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(reuseIdentifier)),
      m_style(style)
{
    m_photo = new platform::ImageView(contentView());
    m_photo->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_photo->setImageNamed(QStringLiteral("default_image2"));
    m_title = new platform::Label(contentView());
    m_title->setFontSize(15, true);
    m_title->setTextColor(kTitle);
    m_detail = new platform::Label(contentView());
    m_detail->setFontSize(13);
    m_detail->setTextColor(kDetailGrey);
    m_money = new platform::Label(contentView());
    m_money->setFontSize(14, true);
    m_money->setTextColor(kMoneyRed);
    m_time = new platform::Label(contentView());
    m_time->setFontSize(12);
    m_time->setTextColor(kDetailGrey);
}

void ShopMainCell::addInformationWithDictionary(const HouseListItem& item) { show(propertyRowText(item, m_style)); }

void ShopMainCell::show(const PropertyRowText& row)
{
    m_title->setText(row.title);
    m_detail->setText(row.detail);
    m_money->setText(row.money);
    m_time->setText(row.deadline);
    m_pictureUrl = row.pictureUrl;
    // A reused cell must not keep its former row's picture, nor receive it late.
    ui::RemoteImage::cancelImageRequest(m_photo);
    m_photo->setImageNamed(QStringLiteral("default_image2"));
    // With no address the default picture set above stays.
    if (!row.pictureUrl.isEmpty())
        ui::RemoteImage::setImageWithURL(m_photo, QUrl(row.pictureUrl), platform::Image::named(QStringLiteral("default_image1")));
}

void ShopMainCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_photo->setFrame(10, 10, 120, 89);
    const qreal x = 140;
    // With a content width of 375 the text is 225 wide, from 140 to 365.
    const qreal tw = w - x - 10;
    // The title is 30 shorter than the other lines and ends at 335 in that example, where the star
    // begins on a screen of the same width.
    m_title->setFrame(x, 8, tw - 30, 22);
    m_detail->setFrame(x, 32, tw, 20);
    m_money->setFrame(x, 54, tw, 22);
    m_time->setFrame(x, 78, tw, 20);
}

}  // namespace property
