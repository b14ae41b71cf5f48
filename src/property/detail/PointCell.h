#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>

namespace property {

// Told which tab of the rules cell shows: 0 the cooperation rules, 1 the selling points.
class pointDelegate {
public:
    virtual ~pointDelegate() = default;
    virtual void pointDelegateWithResult(int result) = 0;
};

// The building detail's rules row (285 points high): two tabs, the cooperation rules
// (commission, viewing reward, coupon, period, protection periods) and the selling points. A
// reused cell keeps the tab it had.
class PointCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 285;

    explicit PointCell(const QString& reuseIdentifier = QStringLiteral("PointCell"), QWidget* parent = nullptr);

    // Fills the rules tab from a building's "Activityrule"; an empty rule changes nothing.
    void initViewDct(const QJsonObject& rule);
    void initViewWithSellPoint(const QString& text);
    void leftBtnAction();
    void rightBtnAction();

    // Held weakly: the detail screen that shows the cell.
    void setDelegate(std::weak_ptr<pointDelegate> delegate) { m_delegate = std::move(delegate); }

    platform::View* view1() const { return m_view1; }
    platform::TextView* sellPointLab() const { return m_sellPointLab; }
    platform::Button* leftBtn() const { return m_leftBtn; }
    platform::Button* rightBtn() const { return m_rightBtn; }
    platform::Label* commissionLab() const { return m_commissionLab; }
    platform::Label* guiderLab() const { return m_guiderLab; }
    platform::Label* guideWardLab() const { return m_guideWardLab; }
    platform::Label* velmoLab() const { return m_velmoLab; }
    platform::Label* contentLab() const { return m_contentLab; }
    platform::Label* lastLab() const { return m_lastLab; }
    platform::Label* prtectLab() const { return m_prtectLab; }  // the spelling is kept on purpose

private:
    platform::Label* addRow(qreal y, const QString& caption);
    void showTab(int tab);

    QPointer<platform::View> m_view1;
    QPointer<platform::TextView> m_sellPointLab;
    QPointer<platform::Button> m_leftBtn;
    QPointer<platform::Button> m_rightBtn;
    QPointer<platform::Label> m_commissionLab;
    QPointer<platform::Label> m_guiderLab;
    QPointer<platform::Label> m_guideWardLab;
    QPointer<platform::Label> m_velmoLab;
    QPointer<platform::Label> m_contentLab;
    QPointer<platform::Label> m_lastLab;
    QPointer<platform::Label> m_prtectLab;
    std::weak_ptr<pointDelegate> m_delegate;
};

}  // namespace property
