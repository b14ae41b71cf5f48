#pragma once

#include <QList>

namespace platform {

// A record of what a running app did (the kits' calls, the URLs it opened, the analytics lines),
// kept for tests and for a look back: only its newest entries stay, so that a run of weeks holds
// no more than a run of minutes. Tests read it whole; each case starts it empty.
template <typename T>
class RecentRecord {
public:
    static constexpr qsizetype kDefaultLimit = 1000;

    explicit RecentRecord(qsizetype limit = kDefaultLimit) : m_limit(limit > 0 ? limit : 1) {}

    // Adds the entry; the oldest one goes when the record is full.
    void append(T entry)
    {
        if (m_entries.size() >= m_limit) m_entries.removeFirst();
        m_entries.append(std::move(entry));
    }
    // Oldest first.
    const QList<T>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    qsizetype limit() const { return m_limit; }

private:
    QList<T> m_entries;
    qsizetype m_limit;
};

}  // namespace platform
