#pragma once
// Short-lived sets of entity ids for the player-versus-player rules: whom the player attacked and
// who attacked the player. An id falls out 40 seconds after it was last touched.
#include <cstdint>
#include <map>
#include <mutex>

class CRecentIdSet {
public:
    static constexpr uint32_t kExpiryMs = 40000;
    static constexpr size_t kCapacity = 100;

    bool Contains(int32_t id) const;
    // Stamps the id with the current tick; a new id is added only while the set holds fewer than
    // 100. Always 1.
    int Touch(int32_t id);
    void Remove(int32_t id);
    // Drops every id touched more than 40 s ago (the tick's wrap included).
    void Purge();
    void Clear();
    size_t Size() const;

private:
    std::map<int32_t, uint32_t> m_entries;  // id -> tick of the last touch
    mutable std::mutex m_lock;
};

class CRecentAttackerLists {
public:
    int TouchFirst(int32_t id) { return m_first.Touch(id); }
    int TouchSecond(int32_t id) { return m_second.Touch(id); }
    bool ContainsFirst(int32_t id) const { return m_first.Contains(id); }
    bool ContainsSecond(int32_t id) const { return m_second.Contains(id); }
    void RemoveFirst(int32_t id) { m_first.Remove(id); }
    void RemoveSecond(int32_t id) { m_second.Remove(id); }
    void PurgeBoth() {
        m_first.Purge();
        m_second.Purge();
    }
    void ClearBoth() {
        m_first.Clear();
        m_second.Clear();
    }
    const CRecentIdSet& First() const { return m_first; }
    const CRecentIdSet& Second() const { return m_second; }

private:
    CRecentIdSet m_first;   // whom the player attacked
    CRecentIdSet m_second;  // who attacked the player
};
