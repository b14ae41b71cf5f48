#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

#include <QPointer>

namespace property {

// The older detail screen's facts row: average price, opening and delivery dates, address.
class PropertyDetails3Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails3Cell";
    PropertyDetails3Cell();
    platform::Label* averageprice() const { return m_labels[0]; }
    platform::Label* openingdate() const { return m_labels[1]; }
    platform::Label* deliverydate() const { return m_labels[2]; }
    platform::Label* address() const { return m_labels[3]; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_labels[4];
};

}  // namespace property
