#pragma once

#include "platform/lists/TableViewCell.h"

namespace ui {

// A plain table cell for a list's "more" row: the system cell's own layout, nothing added.
class MoreCell : public platform::TableViewCell {
public:
    explicit MoreCell(const QString& reuseIdentifier = QStringLiteral("MoreCell"), QWidget* parent = nullptr);
};

}  // namespace ui
