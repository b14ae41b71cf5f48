/*
 * Shows four facts of a building as caption and value pairs in fixed lines. The constructor makes
 * the captions with their frames and the values without; layoutSubviews() places the values.
 * initWithInformationArray() stores the list, reads each entry by its fixed position through
 * info(), and lays the cell out again.
 */
#include "property/detail/InfoTableViewCell.h"

#include "property/PropertyStyle.h"
#include "property/PropertyTexts.h"
#include "property/RecordValues.h"
#include "property/detail/DetailTexts.h"

namespace property {

namespace {
// Left edge of the values; captions start at 15 and take the 46 points up to it, so the two
// columns meet without overlapping.
constexpr qreal kValueX = 61;
}

InfoTableViewCell::InfoTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // Lines are 24 high and start 26 apart; layoutSubviews() repeats these y values for the labels
    // beside them, so both have to change together.
    caption(QStringLiteral("均价："), 10);
    caption(QStringLiteral("开盘："), 36);
    caption(QStringLiteral("交房："), 62);
    caption(QStringLiteral("地址："), 88);
    auto value = [this](const char* name) {
        auto* label = new platform::Label(contentView());
        label->setObjectName(QString::fromLatin1(name));
        label->setFontSize(15);
        label->setTextColor(style::darkText());
        return label;
    };
    m_areaMone = value("areaMone");
    m_openTIme = value("openTIme");
    m_getBulidingTime = value("getBulidingTime");
    m_address = value("address");
    m_address->setNumberOfLines(2);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

platform::Label* InfoTableViewCell::caption(const QString& text, qreal y)
{
    auto* label = new platform::Label(QRectF(15, y, kValueX - 15, 24), contentView());
    label->setFontSize(15);
    label->setTextColor(style::greyText());
    label->setText(text);
    return label;
}

QString InfoTableViewCell::info(int i) const
{
    if (i < 0 || i >= m_array.size()) return QString::fromUtf8(texts::kNone);
    return textOr(m_array.at(i), QString::fromUtf8(texts::kNone));
}

void InfoTableViewCell::initWithInformationArray(const QJsonArray& list)
{
    // Stored first, since info() reads from m_array and not from the argument.
    m_array = list;
    m_areaMone->setText(info(0) + QStringLiteral("元/平"));
    m_openTIme->setText(info(1));
    m_getBulidingTime->setText(info(2));
    m_address->setText(info(3));
    // The address's top depends on its text, so a reused cell needs a new layout even when its
    // size stays the same.
    layoutSubviews();
}

void InfoTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // Leaves 15 free on the right: a content width of 320 gives values 244 wide.
    m_areaMone->setFrame(kValueX, 10, w - kValueX - 15, 24);
    m_openTIme->setFrame(kValueX, 36, w - kValueX - 15, 24);
    m_getBulidingTime->setFrame(kValueX, 62, w - kValueX - 15, 24);
    // A short address sits on the caption's line; one that takes two lines starts a little lower.
    m_address->setFrame(kValueX, DetailTexts::addressTop(m_address->text()), 259, 36);
}

}  // namespace property
