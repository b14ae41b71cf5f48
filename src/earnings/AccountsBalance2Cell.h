/*
 * Declares the table row for an income, which is built empty and gets its content through fill.
 */
#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>

#include "platform/views/Label.h"

namespace earnings {

// A forward declaration is enough because fill takes a reference; the source file includes the
// full type.
struct IncomeRow;

// One income: client, property, date, amount, commission kind and transfer state.
class AccountsBalance2Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    // The income list uses this as its row height. The lowest label ends at 66, which leaves 6
    // beneath it.
    static constexpr qreal kHeight = 72;
    AccountsBalance2Cell();
    void fill(const IncomeRow& row);

    platform::Label* userName() const { return m_userName; }
    platform::Label* hname() const { return m_hname; }
    platform::Label* incomedate() const { return m_incomedate; }
    platform::Label* commission() const { return m_commission; }
    platform::Label* transferstate() const { return m_transferstate; }
    platform::Label* statusLab() const { return m_statusLab; }

private:
    // The content view is the labels' parent; these pointers merely observe them and become null
    // when they are destroyed.
    QPointer<platform::Label> m_userName;
    QPointer<platform::Label> m_hname;
    QPointer<platform::Label> m_incomedate;
    QPointer<platform::Label> m_commission;
    QPointer<platform::Label> m_transferstate;
    QPointer<platform::Label> m_statusLab;
};

}  // namespace earnings
