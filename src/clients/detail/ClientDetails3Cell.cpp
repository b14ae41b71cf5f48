/*
 * Paints one recommendation as a title, a stage picture, an arrow and a booking button. The
 * constructor sets what stays the same, and initWIthDict takes the rest from item.look(), which
 * makes the decisions about greying and stage. The booking button gets no target here, so the
 * row's user has to add one through contBtn().
 */
#include "clients/detail/ClientDetails3Cell.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace clients {

QColor ClientDetails3Cell::normalTitleColor() { return style::nameText(); }

ClientDetails3Cell::ClientDetails3Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    platform::View* content = contentView();
    m_titleLab = new platform::Label(content);
    m_titleLab->setFontSize(16, true);
    m_titleLab->setNumberOfLines(1);
    m_titleLab->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This frame fits a content width of 320; layoutSubviews replaces it with one that follows the
    // real width.
    m_statusImage = new platform::ImageView(QRectF(12, 56, 296, 48), content);
    m_statusImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_statusImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_xiangBtn = new platform::ImageView(content);
    m_xiangBtn->setImageNamed(QStringLiteral("rr_side"));
    m_xiangBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contBtn = new platform::Button(content);
    m_contBtn->setTitle(texts::bookCar());
    m_contBtn->setFontSize(14);
}

void ClientDetails3Cell::initWIthDict(const RecommendationItem& item)
{
    const RecommendationItem::Look look = item.look();
    m_titleLab->setText(look.title);
    m_titleLab->setTextColor(look.titleGrey ? style::expiredGrey() : normalTitleColor());
    // Title colour, background and enabled state all follow buttonActive, so the button cannot
    // look live while it is disabled.
    m_contBtn->setTitleColor(look.buttonActive ? style::red() : style::expiredGrey());
    m_contBtn->setBackgroundImageNamed(look.buttonActive ? QStringLiteral("bg01_n.png") : QStringLiteral("bg01_p.png"));
    m_contBtn->setEnabled(look.buttonActive);
    m_contBtn->setCornerRadius(5);
    m_xiangBtn->setTag(10);
    // The stage name comes without its suffix. An empty one has to clear the picture, or a reused
    // row would keep the previous stage.
    if (look.stageImage.isEmpty()) m_statusImage->setImage(QImage());
    else m_statusImage->setImageNamed(look.stageImage + QStringLiteral(".png"));
    // The dots say nothing in words: the picture is named by the steps they show done.
    m_statusImage->setAccessibleName(look.stage > 0 ? texts::stageSpoken(look.stage, look.stageGreyed) : QString());
}

void ClientDetails3Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // At a width of 320 the title ends at 192, the button runs from 200 to 288 and the arrow from
    // 296 to 308.
    m_titleLab->setFrame(12, 10, w - 140, 26);
    m_xiangBtn->setFrame(w - 24, 14, 12, 18);
    m_contBtn->setFrame(w - 120, 8, 88, 30);
    m_statusImage->setFrame(12, 56, w - 24, 48);
}

}  // namespace clients
