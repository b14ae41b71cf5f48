/*
 * Shows a building's commission and coupon as two stacked labels, which are created once so that a
 * reused cell only changes their texts and frames.
 */
#include "property/detail/AlreadyTableViewCell.h"

#include "property/PropertyStyle.h"
#include "property/RecordValues.h"
#include "property/detail/DetailTexts.h"

namespace property {

AlreadyTableViewCell::AlreadyTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    m_behindLable = new platform::Label(contentView());
    m_behindLable->setObjectName(QStringLiteral("behindLable"));
    m_behindLable->setFontSize(15);
    m_behindLable->setTextColor(style::red());
    m_bottmLabl = new platform::Label(contentView());
    m_bottmLabl->setObjectName(QStringLiteral("bottmLabl"));
    m_bottmLabl->setFontSize(15);
    m_bottmLabl->setTextColor(style::darkText());
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void AlreadyTableViewCell::initWithInformationArray(const QJsonArray& list)
{
    // Items 0 and 1 share the upper line. QJsonArray::at() gives an undefined value past the end,
    // so a short list still yields an argument for each call.
    m_behindLable->setText(DetailTexts::commissionLine(list.at(0), list.at(1)));
    m_bottmLabl->setText(DetailTexts::couponLine(textOf(list.at(2))));
}

void AlreadyTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // The lines cover y 10 to 40 and 42 to 70 of the 80 point row, with 15 points free on each
    // side.
    m_behindLable->setFrame(15, 10, w - 30, 30);
    m_bottmLabl->setFrame(15, 42, w - 30, 28);
}

}  // namespace property
