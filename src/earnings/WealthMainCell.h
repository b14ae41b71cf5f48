#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>

#include "platform/views/Label.h"

namespace earnings {

// The earnings page's balance row: a caption and the withdrawable balance in large red figures.
class WealthMainCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 129;
    explicit WealthMainCell(const QString& reuseIdentifier = QStringLiteral("WealthMainCell"));
    platform::Label* balance() const { return m_balance; }

private:
    QPointer<platform::Label> m_caption;
    QPointer<platform::Label> m_balance;
};

}  // namespace earnings
