/*
 * Keeps bounded lists of kill entries whose storage comes from a pool. Add and Update look an id
 * up first, then take a block from the pool and append it; removal hands the block back before the
 * list forgets it. Methods ending in Locked expect the caller to hold the list's m_lock. AddMany
 * spreads a received array over the two lists by each entry's selector byte.
 */
#include "tables/PvPKillList.h"

#include <cstring>

// Stops at the first zero or at size - 1 characters, so a 21-byte name field without a terminator
// yields 20 characters.
std::string PvPKillEntry::Field(int at, int size) const {
    const char* field = reinterpret_cast<const char*>(bytes + at);
    return std::string(field, strnlen(field, size_t(size - 1)));
}

PvPKillEntry* PvPKillEntryPool::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    // A dry pool grows by 200 blocks at once.
    if (GetFreeCount() == 0) {
        // New blocks enter through the free list, so the Alloc below serves fresh and returned
        // blocks alike. The first growth takes m_created from 50 to 250.
        for (uint32_t i = 0; i < 200; ++i) Free(new PvPKillEntry());
        m_created += 200;
    }
    ++m_handedOut;
    return Alloc();
}

void PvPKillEntryPool::Give(PvPKillEntry* entry) {
    if (!entry) return;
    std::lock_guard<std::mutex> lock(m_lock);
    --m_handedOut;
    Free(entry);
}

PvPKillEntry* CPvPKillList::FindLocked(uint32_t id) {
    for (PvPKillEntry* entry : m_entries)
        if (entry->Id() == id) return entry;
    return nullptr;
}

void CPvPKillList::RemoveFirstLocked() {
    if (m_entries.empty()) return;
    m_pool.Give(m_entries.front());
    m_entries.pop_front();
}

int CPvPKillList::Add(const PvPKillEntry* entry) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!entry || entry->Id() == 0) return kInvalidId;
    if (FindLocked(entry->Id())) return kListed;
    if (int(m_entries.size()) >= kCapacity) RemoveFirstLocked();
    PvPKillEntry* block = m_pool.Take();
    if (!block) return kNoBlock;
    // Overwrites all 78 bytes, so nothing of a block's earlier use remains and the caller keeps
    // its own entry.
    std::memcpy(block->bytes, entry->bytes, PvPKillEntry::kSize);
    m_entries.push_back(block);
    return kAdded;
}

namespace {

// Writes only the fields it is given. Bytes 46 to 51 and 62 to 77 stay as they were, so an updated
// entry keeps its selector and kill time.
void Fill(PvPKillEntry& entry, const NuvorID2& key, const char* name, const char* secondName, int32_t value58,
          uint8_t flag52, int32_t flags54) {
    entry.Put(0, key.type);
    entry.Put(4, key.id);
    // Both name fields are zeroed first: a shorter name leaves no tail of the old one, a null name
    // reads as empty, and the last byte stays zero as terminator.
    std::memset(entry.bytes + 8, 0, 21);
    std::memset(entry.bytes + 29, 0, 17);
    if (name) std::memcpy(entry.bytes + 8, name, strnlen(name, PvPKillEntry::kNameLength));
    if (secondName) std::memcpy(entry.bytes + 29, secondName, strnlen(secondName, PvPKillEntry::kSecondNameLength));
    entry.bytes[52] = flag52;
    entry.bytes[53] = 1;
    entry.Put(54, uint32_t(flags54));
    entry.Put(58, uint32_t(value58));
}

}  // namespace

bool CPvPKillList::Update(const NuvorID2& key, const char* name, const char* secondName, int32_t value58,
                          uint8_t flag52, int32_t flags54) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PvPKillEntry* entry = FindLocked(key.id);
    // Unlike Add, a full list refuses a new id here instead of dropping its oldest entry.
    if (!entry && int(m_entries.size()) >= kCapacity) return false;
    if (!entry) {
        entry = m_pool.Take();
        // Give does not wipe blocks, and Fill leaves some bytes alone, so the block is zeroed
        // here.
        std::memset(entry->bytes, 0, PvPKillEntry::kSize);
        m_entries.push_back(entry);
    }
    Fill(*entry, key, name, secondName, value58, flag52, flags54);
    return true;
}

// The pointer leads to the listed block itself and is used after the lock is released; once the
// entry is removed, the block may be reused for another id.
const PvPKillEntry* CPvPKillList::FindEntry(int32_t id) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return FindLocked(uint32_t(id));
}

bool CPvPKillList::SetFlag52(int32_t id, uint8_t value) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PvPKillEntry* entry = FindLocked(uint32_t(id));
    if (!entry) return false;
    entry->bytes[52] = value;
    return true;
}

const PvPKillEntry* CPvPKillList::GetAt(int index) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= int(m_entries.size())) return nullptr;
    auto it = m_entries.begin();
    std::advance(it, index);
    return *it;
}

int CPvPKillList::Count() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return int(m_entries.size());
}

void CPvPKillList::RemoveFirst() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    RemoveFirstLocked();
}

void CPvPKillList::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (PvPKillEntry* entry : m_entries) m_pool.Give(entry);
    m_entries.clear();
}

void CPvPKillLists::AddMany(const PvPKillEntry* entries, int count) {
    // A null array adds nothing. Add's result is ignored, so a refused entry does not stop the
    // rest.
    for (int i = 0; entries && i < count; ++i) ListFor(entries[i].bytes[51]).Add(&entries[i]);
}
