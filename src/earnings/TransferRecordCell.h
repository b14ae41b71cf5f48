/*
 * Declares the cell that shows one transfer: construct it, then call fill() for each record it has
 * to show.
 */
#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

// A reference is all this header needs; the full type is included where fill() is defined.
struct TransferRecord;

// One transfer: bank logo and name, the card's tail number, amount, date and state.
class TransferRecordCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // Leaves 4 points below the date line, the lowest label, which ends at 66.
    static constexpr qreal kHeight = 70;
    TransferRecordCell();
    void fill(const TransferRecord& record);

    platform::ImageView* bankImage() const { return m_bankImage; }
    platform::Label* bankName() const { return m_bankName; }
    platform::Label* tailnum() const { return m_tailnum; }
    platform::Label* transferdate() const { return m_transferdate; }
    platform::Label* sum() const { return m_sum; }
    platform::Label* transferstate() const { return m_transferstate; }

private:
    // The content view owns the views; these pointers turn null if a view is destroyed, and the
    // accessors then return null.
    QPointer<platform::ImageView> m_bankImage;
    QPointer<platform::Label> m_bankName;
    QPointer<platform::Label> m_tailnum;
    QPointer<platform::Label> m_transferdate;
    QPointer<platform::Label> m_sum;
    QPointer<platform::Label> m_transferstate;
};

}  // namespace earnings
