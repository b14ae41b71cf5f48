/*
 * Builds the views of an activity row once and refills them for each record the table hands over.
 * The share button and the page-view label occupy the same place at the right, and fill() shows
 * exactly one of them. It also keeps the record, which nowShareAction() reads at the tap, so a
 * share follows the record shown last.
 */
#include "earnings/SharePrizesCell.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/kits/ShareKit.h"
#include "support/ValidateHelper.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace earnings {

namespace {
const QString kDefaultPicture = QStringLiteral("default_image2");
}

SharePrizesCell::SharePrizesCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    const qreal w = platform::Application::screenWidth();
    m_propertyImage = new platform::ImageView(QRectF(8, 11, 60, 60), contentView());
    m_propertyImage->setCornerRadius(30);
    m_propertyImage->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_propertyImage->setImageNamed(kDefaultPicture);
    // Name and reward end at w - 80, ten points before the share button: on a 320-point screen
    // they run from 78 to 240 and the button starts at 250.
    m_hname = new platform::Label(QRectF(78, 12, w - 78 - 80, 22), contentView());
    m_hname->setFontSize(15, true);
    m_hname->setTextColor(style::rowTitle());
    m_reward = new platform::Label(QRectF(78, 40, w - 78 - 80, 22), contentView());
    m_reward->setFontSize(13);
    m_reward->setTextColor(style::amount());
    m_pageviews = new platform::Label(QRectF(w - 110, 27, 102, 22), contentView());
    m_pageviews->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recommenButton = new platform::Button(QRectF(w - 70, 23, 60, 30), contentView());
    m_recommenButton->setTitle(texts::shareButton());
    m_recommenButton->setTitleColor(Qt::white);
    m_recommenButton->setFontSize(14);
    m_recommenButton->setBackgroundColor(style::dealBadge());
    m_recommenButton->setCornerRadius(4);
    // The guarded pointer turns null when the cell is destroyed, and the handler then does
    // nothing.
    QPointer<SharePrizesCell> self = this;
    m_recommenButton->addTarget([self] {
        if (self) self->nowShareAction();
    });
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void SharePrizesCell::fill(const QJsonObject& record, bool withShareButton, bool loadPicture)
{
    m_tempDic = record;
    const ActivityRecord a = ActivityRecord::from(record);
    // A reused cell may still be loading the previous record's picture, which would land in this
    // row. So that request is cancelled first, and the default picture stands until the new one
    // arrives, or for good when there is none to ask for.
    ui::RemoteImage::cancelImageRequest(m_propertyImage);
    m_propertyImage->setImageNamed(kDefaultPicture);
    m_pictureUrl = loadPicture ? activityRowPicture(a.img) : QString();
    if (!m_pictureUrl.isEmpty())
        ui::RemoteImage::setImageWithURL(m_propertyImage, QUrl(m_pictureUrl), m_propertyImage.data());
    m_recommenButton->setHidden(!withShareButton);
    m_pageviews->setHidden(withShareButton);
    m_hname->setText(a.hname);
    m_reward->setText(a.reward);
    // The label is hidden here, but its text is cleared too, so that no count of an earlier record
    // stays in it.
    if (withShareButton) m_pageviews->setText(QString());
    else
        m_pageviews->setAttributedRuns(
            support::ValidateHelper::LabelColorCombinationsWithValues1(pageViewsCaption(), a.pageviews, QString()));
}

void SharePrizesCell::nowShareAction()
{
    const QString website = platform::Config::current().value(QStringLiteral("websiteUrl"));
    // The record and the broker's values are read at the tap, not when the row was filled. The
    // result handler captures nothing of the cell, so the row may be refilled or gone by the time
    // the outcome comes.
    platform::ShareKit::showShareSheet(shareTargets(),
                                       activityRowShare(ActivityRecord::from(m_tempDic), Sharer::stored(), website),
                                       [](platform::ShareTarget, platform::ShareState state,
                                          const platform::ShareError& error) { handleShareResult(state, error); });
}

}  // namespace earnings
