/*
 * Builds the shop page's header row once, at positions worked out from the width given, and
 * afterwards changes only its texts and picture. The constructor creates the views as children of
 * the row and keeps them in guarded pointers; fill() then writes a ShopProfile into them and can
 * run again for each new profile. The figures arrive as finished texts, so nothing is counted or
 * formatted here. The QR button has no action of its own: the row's owner attaches one through
 * codeButton().
 */
#include "earnings/ShopUserCell.h"
#include "ui/UiTexts.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace earnings {

namespace {
const QString kDefaultUser = QStringLiteral("default_user");
}

ShopUserCell::ShopUserCell(qreal w) : platform::View(QRectF(0, 0, w, kHeight))
{
    setBackgroundColor(Qt::white);
    m_userImage = new platform::ImageView(QRectF(15, 15, 64, 64), this);
    m_userImage->setCornerRadius(32);
    m_userImage->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_userImage->setImageNamed(kDefaultUser);

    // The lines start right of the picture, whose edge is at 79, and end 50 short of the row's
    // edge: at w = 375 they run from 92 to 325.
    auto line = [this, w](qreal y, qreal size, const QColor& color) {
        auto* l = new platform::Label(QRectF(92, y, w - 92 - 50, 20), this);
        l->setFontSize(size);
        l->setTextColor(color);
        return l;
    };
    m_nameLable = line(16, 16, style::rowTitle());
    m_telLable = line(40, 13, style::caption());
    m_announceLable = line(62, 13, style::secondary());

    // The four counters with their captions, in equal columns under the picture, within the
    // row's margin (the picture's): a long figure is drawn smaller to fit its column rather than
    // reach the window's edge.
    const QString captions[4] = {texts::shopBuildings(), texts::shopClients(), texts::shopViewings(),
                                 texts::shopIncome()};
    // Index i pairs a caption with the label for its figure, so both arrays must keep the same
    // order.
    QPointer<platform::Label>* values[4] = {&m_buildingNumLable, &m_cilentNumLable, &m_seeNumLable,
                                            &m_totalMoneyLable};
    const qreal margin = 15;
    // At w = 375 a column is (375 - 30) / 4 = 86.25 wide, and the second one starts at 101.25.
    const qreal cw = (w - 2 * margin) / 4;
    for (int i = 0; i < 4; ++i) {
        auto* value = new platform::Label(QRectF(margin + i * cw, 96, cw, 22), this);
        value->setTextAlignment(Qt::AlignCenter);
        value->setFontSize(16, true);
        value->setAdjustsFontSizeToFitWidth(true, 0.6);
        value->setTextColor(style::amount());
        *values[i] = value;
        auto* caption = new platform::Label(QRectF(margin + i * cw, 120, cw, 18), this);
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setFontSize(12);
        caption->setTextColor(style::caption());
        caption->setText(captions[i]);
    }

    m_codeButton = new platform::Button(this);
    // At w = 375 the button runs from 327 to 357, just right of the text lines.
    m_codeButton->setFrame(QRectF(w * 4 / 5 + 42 - 15, 50 - 15, 30, 30));
    m_codeButton->setBackgroundImageNamed(QStringLiteral("code"));
    m_codeButton->setAccessibleName(ui::texts::qrCodeName());
}

void ShopUserCell::fill(const ShopProfile& p)
{
    // Drops a load still running for an earlier profile, so its picture cannot arrive late over
    // this one.
    ui::RemoteImage::cancelImageRequest(m_userImage);
    // Without this reset, a profile with no picture address would keep the previous broker's face.
    m_userImage->setImageNamed(kDefaultUser);
    if (!p.headimg.isEmpty()) ui::RemoteImage::setImageWithURL(m_userImage, QUrl(p.headimg), m_userImage.data());
    m_nameLable->setText(p.name);
    m_telLable->setText(p.telLine);
    m_announceLable->setText(p.declaration);
    m_buildingNumLable->setText(p.collected);
    m_totalMoneyLable->setText(p.gross);
    m_cilentNumLable->setText(p.customers);
    m_seeNumLable->setText(p.guides);
}

}  // namespace earnings
