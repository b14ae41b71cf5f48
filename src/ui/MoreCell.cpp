/*
 * Passes the reuse identifier to a default-style base table cell.
 */
#include "ui/MoreCell.h"

namespace ui {

MoreCell::MoreCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier, parent)
{
}

}  // namespace ui
