/*
 * Builds the widgets of a ranking row once, from the screen width, and rewrites their contents
 * each time the row is filled. Medal and place number share the right-hand end of the row, and
 * fill shows one of them and hides the other. Both visibilities and the picture are set on each
 * fill, so a cell used again carries nothing over from its former row.
 */
#include "earnings/LeaderboardCell.h"

#include "earnings/EarningsStyle.h"
#include "earnings/WalletRecords.h"
#include "platform/core/Application.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace earnings {

namespace {
const QString kDefaultUserPicture = QStringLiteral("default_image2");
}

LeaderboardCell::LeaderboardCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("LeaderboardCell"))
{
    const qreal w = platform::Application::screenWidth();
    m_userImage = new platform::ImageView(QRectF(8, 8, 60, 60), contentView());
    // Half of the 60 side, which makes the picture a circle.
    m_userImage->setCornerRadius(30);
    m_userImage->setContentMode(platform::ImageView::ContentMode::AspectFill);
    // On a screen 320 wide the name runs from 80 to 250, stopping 14 short of the medal, which
    // covers 264 to 300. The place number covers 260 to 300, so both end 20 from the edge.
    m_userName = new platform::Label(QRectF(80, 14, w - 150, 22), contentView());
    m_userName->setFontSize(15, true);
    m_userName->setTextColor(style::rowTitle());
    m_clientNum = new platform::Label(QRectF(80, 40, w - 150, 20), contentView());
    m_clientNum->setFontSize(13);
    m_clientNum->setTextColor(style::caption());
    m_topImage = new platform::ImageView(QRectF(w - 56, 20, 36, 36), contentView());
    m_topImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    // On the cell itself, not its content view, as the place number always was.
    m_lable = new platform::Label(QRectF(w - 60, 0, 40, kHeight), this);
    m_lable->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lable->setFontSize(18, true);
    m_lable->setTextColor(style::caption());
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void LeaderboardCell::fill(const RankingRow& row, int place, Ranking ranking)
{
    const Place p = placeOf(place);
    // An empty medal name means the place is shown as a number.
    m_topImage->setHidden(p.medal.isEmpty());
    m_lable->setHidden(!p.medal.isEmpty());
    if (!p.medal.isEmpty()) m_topImage->setImageNamed(p.medal);
    else m_lable->setText(p.number);
    m_userName->setText(row.nickname);
    m_clientNum->setText(rankingCountText(row.count, ranking));
    // The earlier request is dropped before the default goes in, so a late picture of another
    // broker cannot land in this row.
    ui::RemoteImage::cancelImageRequest(m_userImage);
    m_userImage->setImageNamed(kDefaultUserPicture);
    if (!row.picture.isEmpty()) ui::RemoteImage::setImageWithURL(m_userImage, QUrl(row.picture), m_userImage.data());
}

}  // namespace earnings
