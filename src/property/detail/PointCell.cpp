/*
 * Builds a table cell with two tab buttons above one shared area, where a panel of rule labels and
 * a read-only text view take turns. The constructor creates every view once and starts on the
 * rules tab. The two fill methods write text into these views whichever tab is showing, so filling
 * and switching are independent. A tap runs leftBtnAction or rightBtnAction, which swap the
 * visible view, restyle the buttons through showTab and then tell the delegate.
 */
#include "property/detail/PointCell.h"

#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"
#include "property/detail/RuleTexts.h"

namespace property {

namespace {
const QColor kCaption(120, 120, 120);
const QColor kValue(51, 51, 51);
const QColor kRed(255, 80, 80);
constexpr qreal kTabHeight = 44;
}  // namespace

PointCell::PointCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier, parent)
{
    const qreal W = platform::Application::screenWidth();
    setFrame(QRectF(0, 0, W, kHeight));

    // Label positions below are relative to this panel, not to the cell. It is 285 - 44 = 241
    // points high, and the lowest label ends at 182 + 50 = 232.
    m_view1 = new platform::View(QRectF(0, kTabHeight, W, kHeight - kTabHeight), contentView());
    m_commissionLab = new platform::Label(QRectF(15, 10, W - 50, 24), m_view1);
    m_commissionLab->setFontSize(15, true);
    m_commissionLab->setTextColor(kRed);
    m_guiderLab = addRow(40, QStringLiteral("带看奖励："));
    m_guideWardLab = addRow(64, QStringLiteral("带看奖金："));
    m_velmoLab = addRow(88, QStringLiteral("优惠活动："));
    m_contentLab = addRow(112, QStringLiteral("活动时间："));
    m_lastLab = addRow(136, QStringLiteral("截止日期："));
    // The protection caption stands above its value instead of beside it, which gives the value
    // nearly the full width.
    auto* protectCaption = new platform::Label(QRectF(15, 160, 90, 22), m_view1);
    protectCaption->setFontSize(13);
    protectCaption->setTextColor(kCaption);
    protectCaption->setText(QStringLiteral("保护期："));
    m_prtectLab = new platform::Label(QRectF(15, 182, W - 50, 50), m_view1);
    m_prtectLab->setFontSize(13);
    m_prtectLab->setTextColor(kValue);
    // RuleTexts can join two periods with a line break, so this label must not be held to one
    // line.
    m_prtectLab->setNumberOfLines(0);

    m_sellPointLab = new platform::TextView(contentView());
    // Covers the same area as m_view1, inset by 5 points above and below: it runs from 49 to 280
    // in a cell of 285.
    m_sellPointLab->setFrame(QRectF(10, kTabHeight + 5, W - 20, kHeight - kTabHeight - 10));
    m_sellPointLab->setReadOnly(true);
    m_sellPointLab->setFrameStyle(0);
    m_sellPointLab->setFontSize(7);
    // showTab does not touch visibility, so the starting state has to be set here.
    m_sellPointLab->hide();

    // Each tab shows its icon at its own size beside its caption; the chosen one is in red.
    m_leftBtn = new platform::Button(QRectF(0, 0, W / 2, kTabHeight), contentView());
    m_leftBtn->setTitle(QStringLiteral("合作规则"));
    m_rightBtn = new platform::Button(QRectF(W / 2, 0, W / 2, kTabHeight), contentView());
    m_rightBtn->setTitle(QStringLiteral("楼盘卖点"));
    for (platform::Button* tab : {m_leftBtn.data(), m_rightBtn.data()}) {
        tab->setFontSize(14);
        tab->setBackgroundColor(Qt::white);
        // Two tabs: a screen reader hears which one is shown.
        tab->setActsAsTab(true);
    }
    // Needs both buttons to exist already, since showTab uses them without a check.
    showTab(0);
    // The pointer turns null when the cell is destroyed, so a callback kept longer does nothing.
    QPointer<PointCell> self = this;
    m_leftBtn->addTarget([self] {
        if (self) self->leftBtnAction();
    });
    m_rightBtn->addTarget([self] {
        if (self) self->rightBtnAction();
    });
    setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
}

// Returns just the value label, because the caption never changes afterwards. m_view1 must exist
// first. The value starts where the caption ends (15 + 90 = 105) and stops 35 points short of the
// right edge.
platform::Label* PointCell::addRow(qreal y, const QString& caption)
{
    const qreal W = platform::Application::screenWidth();
    auto* c = new platform::Label(QRectF(15, y, 90, 22), m_view1);
    c->setFontSize(13);
    c->setTextColor(kCaption);
    c->setText(caption);
    auto* value = new platform::Label(QRectF(105, y, W - 140, 22), m_view1);
    value->setFontSize(13);
    value->setTextColor(kValue);
    return value;
}

void PointCell::initViewDct(const QJsonObject& rule)
{
    const RuleTexts t = RuleTexts::fromRule(rule);
    // Copies a text only when RuleTexts has set it; an unset one is different from "暂无", which is
    // written like any other text.
    auto put = [](platform::Label* label, const std::optional<QString>& text) {
        if (label && text) label->setText(*text);
    };
    put(m_commissionLab, t.commission);
    put(m_guiderLab, t.guider);
    put(m_guideWardLab, t.guideWard);
    put(m_velmoLab, t.velmo);
    put(m_contentLab, t.content);
    put(m_lastLab, t.last);
    put(m_prtectLab, t.protect);
}

void PointCell::initViewWithSellPoint(const QString& text) { m_sellPointLab->setText(text); }

// Changes the look and selected state of the buttons only; the callers swap the views. Exactly one
// button is red for 0 or 1.
void PointCell::showTab(int tab)
{
    m_leftBtn->setImageNamed(tab == 0 ? QStringLiteral("rule_p") : QStringLiteral("rule_n"));
    m_rightBtn->setImageNamed(tab == 1 ? QStringLiteral("selling_p") : QStringLiteral("selling_n"));
    m_leftBtn->setTitleColor(tab == 0 ? kRed : kCaption);
    m_rightBtn->setTitleColor(tab == 1 ? kRed : kCaption);
    m_leftBtn->setSelected(tab == 0);
    m_rightBtn->setSelected(tab == 1);
}

void PointCell::leftBtnAction()
{
    setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    m_sellPointLab->hide();
    m_view1->show();
    showTab(0);
    // Told last, when the cell already shows the new tab, and on every tap, even if this tab was
    // showing. lock() keeps the delegate alive during the call and gives null if it is gone or was
    // never set.
    if (auto d = m_delegate.lock()) d->pointDelegateWithResult(0);
}

void PointCell::rightBtnAction()
{
    // The disclosure arrow belongs to the rules tab; leftBtnAction brings it back.
    setAccessoryType(platform::TableViewCellAccessory::None);
    m_view1->hide();
    m_sellPointLab->show();
    showTab(1);
    if (auto d = m_delegate.lock()) d->pointDelegateWithResult(1);
}

}  // namespace property
