#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>

#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace earnings {

// One income offered for withdrawal: property, amount as sent, and a check mark that shows
// whether it is ticked (the row's tap ticks it; the mark itself takes no taps).
class BalanceOutCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 50;
    BalanceOutCell();
    platform::Label* hname() const { return m_hname; }
    platform::Label* commission() const { return m_commission; }
    platform::Button* selectedButton() const { return m_selectedButton; }

private:
    QPointer<platform::Label> m_hname;
    QPointer<platform::Label> m_commission;
    QPointer<platform::Button> m_selectedButton;
};

}  // namespace earnings
