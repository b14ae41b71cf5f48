#include "property/detail/NewsTableViewCell.h"

#include "property/PictureAddress.h"
#include "property/PropertyStyle.h"
#include "property/RecordValues.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

NewsTableViewCell::NewsTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    m_newsImage = new platform::ImageView(contentView());
    m_newsImage->setObjectName(QStringLiteral("newsImage"));
    m_newsImage->setImageNamed(QStringLiteral("default_image2"));
    m_titleLabel = new platform::Label(contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFontSize(15);
    m_titleLabel->setTextColor(style::darkText());
    m_newsLabel = new platform::Label(contentView());
    m_newsLabel->setObjectName(QStringLiteral("newsLabel"));
    m_newsLabel->setFontSize(13);
    m_newsLabel->setTextColor(style::greyText());
    m_newsLabel->setNumberOfLines(0);
}

void NewsTableViewCell::initWithInformationArray(const QJsonArray& list)
{
    if (list.isEmpty()) return;
    m_titleLabel->setText(textOf(list.at(0)));
    m_newsLabel->setText(textOf(list.at(1)));
    // The placeholder stays until the picture comes, and for good when it cannot be loaded.
    m_newsImage->setImageNamed(QStringLiteral("default_image2"));
    const QString url = pictureAddress(textOf(list.at(2)));
    if (url.isEmpty()) ui::RemoteImage::cancelImageRequest(m_newsImage);
    else ui::RemoteImage::setImageWithURL(m_newsImage, QUrl(url), m_newsImage.data());
}

void NewsTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_newsImage->setFrame(QRectF(10, 10, 90, 70));
    m_titleLabel->setFrame(110, 8, w - 120, 22);
    // Room for three whole lines of the summary in the row's height; a longer one is cut at the
    // third with an ellipsis.
    m_newsLabel->setFrame(110, 30, w - 120, 56);
}

}  // namespace property
