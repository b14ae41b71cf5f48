/*
 * Keeps observers in one list, in the order they were added, and calls the matching ones
 * synchronously inside post. A rising counter gives each registration its own token, used for
 * removal and for finding the entry again during delivery. Entries of dead owners may linger until
 * a post of any name sweeps them out.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(std::weak_ptr<void> owner, const QString& name, Handler handler)
{
    // Stored as a plain address because an expired weak_ptr can no longer yield one for
    // removeObserver to match.
    const void* key = owner.lock().get();
    m_entries.push_back({m_next, name, key, std::move(owner), {}, false, std::move(handler)});
    return m_next++;
}

int NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler)
{
    m_entries.push_back({m_next, name, owner, {}, QPointer<QObject>(owner), true, std::move(handler)});
    return m_next++;
}

void NotificationCenter::removeObserver(int token)
{
    std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::erase_if(m_entries, [owner](const Entry& e) { return e.ownerKey == owner; });
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    std::erase_if(m_entries, [](const Entry& e) { return !e.alive(); });
    const Notification note{name, object, userInfo};
    // Handlers may add or remove observers; walk a snapshot of tokens.
    std::vector<int> tokens;
    for (const auto& e : m_entries)
        if (e.name == name) tokens.push_back(e.token);
    for (int token : tokens) {
        // Looked up afresh because an earlier handler may have erased this entry or made the
        // vector reallocate.
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [token](const Entry& e) { return e.token == token; });
        if (it == m_entries.end() || !it->alive()) continue;
        // Keep the owner alive while its handler runs.
        std::shared_ptr<void> hold = it->isQObject ? nullptr : it->owner.lock();
        // Copied so that a handler removing its own entry does not destroy the function while it
        // runs.
        Handler handler = it->handler;
        handler(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    // Dead owners' entries can still be listed here, so the name alone is not enough.
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry& e) { return e.name == name && e.alive(); }));
}

}  // namespace platform
