#include "clients/ClientMonthGroups.h"

#include <algorithm>

namespace clients {

void ClientMonthGroups::add(const std::vector<ClientListItem>& rows)
{
    for (const ClientListItem& item : rows) {
        const QString key = item.monthKey();
        // Newest first: the first group whose key is not newer than this one.
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.key <= key; });
        if (it == m_groups.end() || it->key != key) it = m_groups.insert(it, Group{key, {}});
        it->rows.push_back(item);
    }
}

int ClientMonthGroups::rowCount() const
{
    int n = 0;
    for (const Group& g : m_groups) n += int(g.rows.size());
    return n;
}

const ClientListItem* ClientMonthGroups::at(int section, int row) const
{
    if (section < 0 || section >= int(m_groups.size())) return nullptr;
    const auto& rows = m_groups[size_t(section)].rows;
    if (row < 0 || row >= int(rows.size())) return nullptr;
    return &rows[size_t(row)];
}

}  // namespace clients
