#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/View.h"

#include <QPointer>

namespace property {

// The location row's map (170 points high): its one view hosts the map of the screen that
// shows it. Serves the building detail and the older detail screen.
class PropertyDetails7Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails7Cell";
    static constexpr qreal kHeight = 170;

    explicit PropertyDetails7Cell(QWidget* parent = nullptr);

    // Where the screen puts its map.
    platform::View* lapView() const { return m_lapView; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::View> m_lapView;
};

}  // namespace property
