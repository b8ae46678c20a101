/*
 * Keeps kill entries in lists of at most 50, with the storage for each list drawn from its own
 * pool. KillListBook picks one of its two lists by selector, looks for a duplicate, evicts the
 * front entry if the list is full and then appends, all under its own lock. Each KillList call
 * also takes the list's recursive lock, and the pool has a third one for its growth, so locks are
 * taken in the order book, list, pool.
 */
#include "Skill/KillList.h"

#include <cstring>

void KillEntry::SetNames(const char* name, const char* secondName) {
    std::memset(bytes + 8, 0, 21);
    std::memset(bytes + 29, 0, 17);
    // At most 20 of the field's 21 bytes are filled, so the zeroing above always leaves a
    // terminator: a 25-character name ends at byte 27 and byte 28 stays zero.
    if (name) std::memcpy(bytes + 8, name, strnlen(name, kNameLength));
    if (secondName) std::memcpy(bytes + 29, secondName, strnlen(secondName, kSecondNameLength));
}

KillEntry* KillEntryPool::Take() {
    // Held across the count, the growth and Alloc, so that another Take cannot use up the free
    // records in between.
    std::lock_guard<std::mutex> lock(m_growLock);
    // A dry pool grows by 200 records at once.
    if (GetFreeCount() == 0)
        for (uint32_t i = 0; i < kGrowth; ++i) Free(new KillEntry());
    ++m_handedOut;
    return Alloc();
}

void KillEntryPool::Give(KillEntry* entry) {
    if (!entry) return;
    std::lock_guard<std::mutex> lock(m_growLock);
    --m_handedOut;
    Free(entry);
}

// The caller holds m_lock. The result is the listed record itself, not a copy, and goes back to
// the pool when the entry is removed.
KillEntry* KillList::FindLocked(uint32_t id) {
    for (KillEntry* e : m_entries)
        if (e->Id() == id) return e;
    return nullptr;
}

KillEntry* KillList::Find(uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return FindLocked(id);
}

KillEntry* KillList::GetAt(int index) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= int(m_entries.size())) return nullptr;
    auto it = m_entries.begin();
    std::advance(it, index);
    return *it;
}

int KillList::GetCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return int(m_entries.size());
}

bool KillList::Add(const KillEntry* entry) {
    if (!entry) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (int(m_entries.size()) >= kCapacity || FindLocked(entry->Id())) return false;
    KillEntry* record = m_pool.Take();
    // The bytes are copied into a pool record, so the caller may pass a temporary entry.
    std::memcpy(record->bytes, entry->bytes, KillEntry::kSize);
    m_entries.push_back(record);
    return true;
}

bool KillList::AddFields(const NuvorID2& identity, const char* name, const char* secondName, uint32_t value,
                         uint8_t small1, uint8_t small2, uint32_t reference) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    KillEntry* record = FindLocked(identity.id);
    if (!record) {
        if (int(m_entries.size()) >= kCapacity) return false;
        record = m_pool.Take();
        // A record from the pool can still carry the bytes of an entry given back earlier.
        std::memset(record->bytes, 0, KillEntry::kSize);
        m_entries.push_back(record);
    }
    record->SetIdentity(identity);
    record->SetNames(name, secondName);
    record->SetValue(value);
    record->SetSmall(small1, small2);
    record->SetReference(reference);
    record->SetUpdated(1);
    return true;
}

void KillList::RemoveOldest(KillEntry* out) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_entries.empty()) return;
    KillEntry* oldest = m_entries.front();
    // Copied out before the record returns to the pool. An empty list leaves out untouched.
    if (out) std::memcpy(out->bytes, oldest->bytes, KillEntry::kSize);
    m_entries.pop_front();
    m_pool.Give(oldest);
}

void KillList::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (KillEntry* e : m_entries) m_pool.Give(e);
    m_entries.clear();
}

bool KillListBook::AddEntry(const KillEntry* entry, KillEntry* evicted) {
    if (!entry) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    KillList& list = entry->Selector() == 1 ? first : second;
    // Checked before the eviction, so a duplicate does not cost the list its oldest entry. Only
    // the chosen list is searched; the same id may stand in the other one.
    if (list.Find(entry->Id())) return false;
    if (list.IsFull()) list.RemoveOldest(evicted);
    return list.Add(entry);
}

bool KillListBook::AddOrUpdate(const NuvorID2& identity, const char* name, const char* secondName, uint32_t value,
                               uint8_t selector, uint8_t small1, uint8_t small2, uint32_t reference,
                               KillEntry* evicted) {
    if (!name) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    KillList& list = selector == 1 ? first : second;
    if (KillEntry* listed = list.Find(identity.id)) {
        // For a listed id only the reference changes; the other arguments are ignored and the
        // entry keeps its place in the eviction order.
        listed->SetReference(reference);
        return true;
    }
    if (list.IsFull()) list.RemoveOldest(evicted);
    return list.AddFields(identity, name, secondName, value, small1, small2, reference);
}

void KillListBook::ClearAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    first.Clear();
    second.Clear();
}
