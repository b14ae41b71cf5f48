#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

#include <QJsonArray>
#include <QPointer>

namespace property {

// The building detail's commission row (80 points high): the commission line and the coupon line.
class AlreadyTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AlreadyTableViewCell";
    static constexpr qreal kHeight = 80;

    explicit AlreadyTableViewCell(QWidget* parent = nullptr);

    // [commission, viewing reward, coupon] as the rule holds them; may be called again on a
    // reused cell.
    void initWithInformationArray(const QJsonArray& list);

    platform::Label* behindLable() const { return m_behindLable; }  // the spellings are kept on purpose
    platform::Label* bottmLabl() const { return m_bottmLabl; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_behindLable;
    QPointer<platform::Label> m_bottmLabl;
};

}  // namespace property
