#pragma once

// Where the broker stands in a list, as the person sees it: which record's row lies under each
// pixel of the list's frame. A model of its own, read from the widgets drawn (the row under a
// point), never from the list's offset or its page count: the same records under the same pixels
// is the same place, whatever the list did to get there.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class TableView;
class ViewController;
}  // namespace platform
namespace ui {
class PagedListBinderBase;
}

namespace tourcheck {

// One paged list as drawn: the record id under every pixel row of its frame, down its
// middle ("" where no row lies: a section's header, the footer, a placeholder over it).
struct RecordsUnderPixels {
    std::vector<QString> ids;
    // The records listed when it was read (every row of every page loaded).
    QStringList listed;
    // The list stood at the end of its rows (nothing further to scroll to).
    bool atEnd = false;
};
RecordsUnderPixels recordsUnderPixels(platform::TableView& table, const ui::PagedListBinderBase& list);

// The paged lists a screen shows, in the order the screen made them.
std::vector<std::pair<platform::TableView*, const ui::PagedListBinderBase*>> pagedListsOf(platform::ViewController& screen);

// How the records under the pixels moved: "" when every pixel shows the record it showed, else
// where the first difference lies with both records and how many pixel rows differ. `what` names
// the list and the moment ("客户 (ClientMainVC), its list, back from a client"). A record the act
// took off the list leaves its pixels to the rows after it, which close up over it; one it added
// pushes the rows after it down; a list that got shorter than where it stood stops at its new end,
// its rows lower.
// `mayLeave`: the records the act may take off the list (any, when not given); another that left
// it is a place lost.
QString placeMoved(const QString& what, const RecordsUnderPixels& before, const RecordsUnderPixels& now,
                   const std::optional<QStringList>& mayLeave = std::nullopt);

}  // namespace tourcheck
