#pragma once

#include "clients/ClientListItem.h"

#include <QString>
#include <vector>

namespace clients {

// The recommended clients grouped by the month of their latest change, newest month first; rows
// keep their arrival order within a month. A later page adds its rows to the months already
// shown, making new months where needed.
class ClientMonthGroups {
public:
    struct Group {
        QString key;  // "yyyy-MM", local time
        std::vector<ClientListItem> rows;
    };

    void clear() { m_groups.clear(); }
    void add(const std::vector<ClientListItem>& rows);

    const std::vector<Group>& groups() const { return m_groups; }
    int sectionCount() const { return int(m_groups.size()); }
    int rowCount() const;
    // The row at a section and row, or null.
    const ClientListItem* at(int section, int row) const;

private:
    std::vector<Group> m_groups;
};

}  // namespace clients
