/*
 * Declares a row that exposes its two labels for filling and keeps no data of its own.
 */
#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

#include <QPointer>

namespace property {

// The older detail screen's commission row.
class PropertyDetails2Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails2Cell";
    PropertyDetails2Cell();
    platform::Label* commission() const { return m_commission; }
    platform::Label* preferential() const { return m_preferential; }

protected:
    void layoutSubviews() override;

private:
    // The labels are created under the content view. A QPointer turns null if its label is
    // deleted, so the accessors never return a dangling pointer.
    QPointer<platform::Label> m_commission;
    QPointer<platform::Label> m_preferential;
};

}  // namespace property
