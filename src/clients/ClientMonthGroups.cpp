/*
 * Supplies the paged list with the client book's month sections: the key and order rules from the
 * header, plus a function that builds each month's header view.
 */
#include "clients/ClientMonthGroups.h"

#include "clients/ClientStyle.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

namespace clients {

ClientMonthGroups::Sections ClientMonthGroups::sections()
{
    Sections s;
    s.keyOf = &ClientMonthGroups::keyOf;
    s.before = &ClientMonthGroups::newerFirst;
    s.headerHeight = style::kMonthHeaderHeight;
    s.header = [](platform::TableView& table, const QString& key, int) -> QWidget* {
        auto* header = new platform::View(QRectF(0, 0, table.width(), style::kMonthHeaderHeight));
        header->setBackgroundColor(style::background());
        // The label is a child of the header and goes with it. Its width gives up the 12 points of
        // the left inset, so it ends at the table's right edge.
        auto* label = new platform::Label(QRectF(12, 0, table.width() - 12, style::kMonthHeaderHeight), header);
        label->setFontSize(15);
        label->setText(key);
        return header;
    };
    return s;
}

}  // namespace clients
