/*
 * Remembers ids with the tick of their last touch, each operation under the set's own lock. Age is
 * checked only in Purge, so until that runs Contains still finds expired ids and they still count
 * towards the capacity.
 */
#include "tables/RecentAttackerLists.h"

#include "platform/Clock.h"

bool CRecentIdSet::Contains(int32_t id) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.count(id) != 0;
}

int CRecentIdSet::Touch(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    const uint32_t now = plat::TickCount();
    auto at = m_entries.find(id);
    if (at != m_entries.end())
        at->second = now;
    else if (m_entries.size() < kCapacity)
        m_entries.emplace(id, now);
    return 1;
}

void CRecentIdSet::Remove(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.erase(id);
}

void CRecentIdSet::Purge() {
    std::lock_guard<std::mutex> hold(m_lock);
    const uint32_t now = plat::TickCount();
    for (auto at = m_entries.begin(); at != m_entries.end();) {
        // Unsigned difference: right across the tick's wrap at 2^32.
        if (uint32_t(now - at->second) > kExpiryMs)
            at = m_entries.erase(at);
        else
            ++at;
    }
}

void CRecentIdSet::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
}

size_t CRecentIdSet::Size() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.size();
}
