/*
 * Shows one text under two tab buttons. A tap only reports 0 or 1 to the delegate; the text and
 * the button images change when showTab is called.
 */
#include "property/older/PropertyDetails4Cell.h"

#include <QFontMetricsF>

namespace property {

PropertyDetails4Cell::PropertyDetails4Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    m_rule = new platform::Button(contentView());
    m_buy = new platform::Button(contentView());
    m_text = new platform::Label(contentView());
    m_text->setFontSize(14);
    m_text->setNumberOfLines(0);
    m_text->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPointer<PropertyDetails4Cell> self = this;
    m_rule->addTarget([self] { if (self) self->ruleAction(); });
    m_buy->addTarget([self] { if (self) self->buyAction(); });
}

void PropertyDetails4Cell::showTab(int tab, const QString& text)
{
    m_text->setText(text);
    m_rule->setBackgroundImageNamed(tab == 0 ? QStringLiteral("rule_p") : QStringLiteral("rule_n"));
    m_buy->setBackgroundImageNamed(tab == 0 ? QStringLiteral("selling_point_n") : QStringLiteral("selling_point_p"));
    // The label is fitted to the row's present height. The row itself does not grow here, so its
    // height has to be taken from heightFor for the same text.
    layoutSubviews();
}

qreal PropertyDetails4Cell::heightFor(const QString& text, qreal screenWidth)
{
    const QFontMetricsF fm(platform::Label::systemFont(14));
    // The width less 20 and the 14-point font must match layoutSubviews and the constructor, or
    // the text would wrap differently than measured. The huge height leaves room for any number of
    // lines.
    const QRectF r = fm.boundingRect(QRectF(0, 0, screenWidth - 20, 1e6), Qt::TextWordWrap, text);
    return std::ceil(r.height()) + 65;
}

void PropertyDetails4Cell::ruleAction()
{
    if (auto d = m_delegate.lock()) d->lPropertyActionWithNum(0, QString());
}

void PropertyDetails4Cell::buyAction()
{
    if (auto d = m_delegate.lock()) d->lPropertyActionWithNum(1, QString());
}

void PropertyDetails4Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_rule->setFrame(QRectF(10, 8, 90, 36));
    m_buy->setFrame(QRectF(110, 8, 90, 36));
    // A row made by heightFor leaves 10 spare points: text 100 high gives a row of 165 and a label
    // of 110. The lower bound keeps a row under 55 points from giving a negative height.
    m_text->setFrame(QRectF(10, 50, w - 20, std::max<qreal>(0, height() - 55)));
}

}  // namespace property
