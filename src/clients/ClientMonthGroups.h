#pragma once

#include "clients/ClientListItem.h"
#include "ui/PagedListBinder.h"

#include <QString>

namespace clients {

// How the client book's recommended clients fall into month sections: by the month of their
// latest change in local time, newest month first, each section headed by its month. Rows keep
// their arrival order within a month, and a later page adds its rows to the months already shown,
// making new months where needed (the paged list places them by these rules).
struct ClientMonthGroups {
    using Sections = ui::PagedListBinder<ClientListItem>::Sections;

    // A row's month, "yyyy-MM" in local time; a row without a change time falls into the month
    // that holds second 0 of 1970.
    static QString keyOf(const ClientListItem& item) { return item.monthKey(); }
    // Whether month `a` is listed before month `b`: the newer one first.
    static bool newerFirst(const QString& a, const QString& b) { return a > b; }
    // The sections the client book draws: these rules and the month header.
    static Sections sections();
};

}  // namespace clients
