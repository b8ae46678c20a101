/*
 * Stores int values in a linear-probing hash table, with wide values and pairs in ordinary maps
 * beside it, all changed under one mutex. Set, SetWide, SetPair, Erase and Clear each build a
 * Change first, which locks and makes the version odd, then edit through Put, Remove or the maps.
 * Lock-free readers compare the version before and after their look and fall back to FindRacing
 * when it moved. Growth publishes a new table and chains the old one behind it, so a reader still
 * probing the old one stays on valid memory until the map is destroyed.
 */
#include "tables/LockedIndexMap.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>
#include <vector>

// Holds the lock and keeps the version odd while the values change.
class CLockedIndexMap::Change {
public:
    // The lock is taken before the body runs, so one writer at a time touches the version and a
    // plain load and store are enough to raise it.
    explicit Change(CLockedIndexMap& map) : m_map(map), m_hold(map.m_lock) {
        m_map.m_version.store(m_map.m_version.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        // Keeps the odd version ahead of the slot writes that follow: a reader that picks up one
        // of them sees the version changed on its second read.
        std::atomic_thread_fence(std::memory_order_release);
    }
    // Runs before m_hold is destroyed, so the version is even again before the next writer can
    // lock. One change raises it by two, say 6 to 7 to 8, even if an Erase found nothing.
    ~Change() {
        m_map.m_version.store(m_map.m_version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

private:
    CLockedIndexMap& m_map;
    std::lock_guard<std::mutex> m_hold;
};

CLockedIndexMap::CLockedIndexMap() = default;

CLockedIndexMap::~CLockedIndexMap() {
    Clear();
    // Walks from the current table through each one it replaced. No reader may be active by now.
    for (Table* table = m_table.load(std::memory_order_relaxed); table;) {
        Table* next = table->retired;
        ::operator delete(table);
        table = next;
    }
}

// The caller must hold m_lock. An absent key writes 0 to out.
bool CLockedIndexMap::FindLocked(int key, int* out) const {
    int value = 0;
    const bool found = Look(m_table.load(std::memory_order_relaxed), key, &value);
    if (out) *out = value;
    return found;
}

// One look between two reads of the version: false when a change was under way or came in.
bool CLockedIndexMap::FindRacing(int key, int* out) const {
    bool found = false;
    // Starts at 1 because Find has already made the first attempt, which leaves three here.
    for (int attempt = 1; attempt < Table::kReadAttempts; ++attempt)
        if (LookOnce(key, out, &found)) return found;
    std::lock_guard<std::mutex> hold(m_lock);
    return FindLocked(key, out);
}

// Call only under a Change. Overwriting a present key leaves m_count alone.
void CLockedIndexMap::Put(int key, int value) {
    Table* table = m_table.load(std::memory_order_relaxed);
    if (!table) {
        table = Table::Make(Table::kFirstBits, nullptr);
        m_table.store(table, std::memory_order_release);
    }
    Slot* slots = table->Slots();
    // Must come before probing, where this key would match any free slot. Its own slot is not part
    // of m_count.
    if (key == Table::kFree) {
        slots[table->mask + 1].value.store(value, std::memory_order_relaxed);
        slots[table->mask + 1].key.store(1, std::memory_order_relaxed);
        return;
    }
    uint32_t at = table->Home(key);
    for (;; at = (at + 1) & table->mask) {
        const int found = slots[at].key.load(std::memory_order_relaxed);
        if (found == key) {
            slots[at].value.store(value, std::memory_order_relaxed);
            return;
        }
        if (found == Table::kFree) break;
    }
    // Keeps the table at most half full, so probes end at a free slot. With 8 slots the fourth key
    // fits (8 > 8 is false) and the fifth grows the table to 16 (10 > 8).
    if (2 * (m_count + 1) > table->mask + 1) {
        // Twice the size, filled before readers can see it.
        const uint32_t bits = 33 - table->shift;
        Table* grown = Table::Make(bits, table);
        Slot* to = grown->Slots();
        for (uint32_t i = 0; i <= table->mask; ++i) {
            const int moved = slots[i].key.load(std::memory_order_relaxed);
            if (moved == Table::kFree) continue;
            uint32_t spot = grown->Home(moved);
            while (to[spot].key.load(std::memory_order_relaxed) != Table::kFree) spot = (spot + 1) & grown->mask;
            to[spot].key.store(moved, std::memory_order_relaxed);
            to[spot].value.store(slots[i].value.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        to[grown->mask + 1].key.store(slots[table->mask + 1].key.load(std::memory_order_relaxed),
                                      std::memory_order_relaxed);
        to[grown->mask + 1].value.store(slots[table->mask + 1].value.load(std::memory_order_relaxed),
                                        std::memory_order_relaxed);
        // The release store pairs with the acquire load in LookOnce, so a reader that gets the new
        // table sees its filled slots.
        m_table.store(grown, std::memory_order_release);
        table = grown;
        slots = to;
        // The mask and shift have changed, so the free slot found in the old table means nothing
        // here.
        at = table->Home(key);
        while (slots[at].key.load(std::memory_order_relaxed) != Table::kFree) at = (at + 1) & table->mask;
    }
    slots[at].value.store(value, std::memory_order_relaxed);
    slots[at].key.store(key, std::memory_order_relaxed);
    ++m_count;
}

void CLockedIndexMap::Remove(int key) {
    Table* table = m_table.load(std::memory_order_relaxed);
    if (!table) return;
    Slot* slots = table->Slots();
    if (key == Table::kFree) {
        slots[table->mask + 1].key.store(0, std::memory_order_relaxed);
        return;
    }
    uint32_t hole = table->Home(key);
    for (;; hole = (hole + 1) & table->mask) {
        const int found = slots[hole].key.load(std::memory_order_relaxed);
        if (found == Table::kFree) return;
        if (found == key) break;
    }
    --m_count;
    // Moves later keys of the run back into the hole so no probe stops short of them.
    for (uint32_t at = (hole + 1) & table->mask;; at = (at + 1) & table->mask) {
        const int moved = slots[at].key.load(std::memory_order_relaxed);
        if (moved == Table::kFree) break;
        const uint32_t home = table->Home(moved);
        // A key stays if its home lies after the hole and up to its own slot, counted around the
        // end. With hole 6 and at 1, home 7 stays, but home 5 moves, since its probe would stop at
        // the hole.
        const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (stays) continue;
        slots[hole].key.store(moved, std::memory_order_relaxed);
        slots[hole].value.store(slots[at].value.load(std::memory_order_relaxed), std::memory_order_relaxed);
        hole = at;
    }
    slots[hole].key.store(Table::kFree, std::memory_order_relaxed);
}

void CLockedIndexMap::Set(int key, int value) {
    Change change(*this);
    Put(key, value);
    // Without this, FindWide would keep answering with the older wide value.
    if (!m_wide.empty()) m_wide.erase(key);
}

void CLockedIndexMap::SetWide(int key, int64_t value) {
    Change change(*this);
    // For 4294967301, Find answers 5 while FindWide returns the whole number.
    Put(key, int(uint32_t(uint64_t(value))));
    m_wide[key] = value;
}

bool CLockedIndexMap::FindWide(int key, int64_t* out) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto wide = m_wide.find(key);
    if (wide != m_wide.end()) {
        if (out) *out = wide->second;
        return true;
    }
    int value = 0;
    // FindLocked takes no lock itself, which matters as m_lock is already held and is not
    // recursive.
    const bool found = FindLocked(key, &value);
    if (out) *out = value;
    return found;
}

void CLockedIndexMap::Erase(int key) {
    Change change(*this);
    Remove(key);
    m_wide.erase(key);
}

void CLockedIndexMap::CopyTo(std::map<int, int>& target) const {
    std::vector<std::pair<int, int>> values;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // One extra place for the kFree key, which m_count leaves out.
        values.reserve(m_count + 1);
        if (const Table* table = m_table.load(std::memory_order_relaxed)) {
            const Slot* slots = table->Slots();
            for (uint32_t i = 0; i <= table->mask; ++i) {
                const int key = slots[i].key.load(std::memory_order_relaxed);
                if (key != Table::kFree) values.emplace_back(key, slots[i].value.load(std::memory_order_relaxed));
            }
            const Slot& last = slots[table->mask + 1];
            if (last.key.load(std::memory_order_relaxed) != 0)
                values.emplace_back(Table::kFree, last.value.load(std::memory_order_relaxed));
        }
    }
    // Sorting and building run after the lock is released, so writers wait only for the gathering.
    // Sorted keys let each insert go at the end, and target changes only in the final swap.
    std::sort(values.begin(), values.end());
    std::map<int, int> copy;
    for (const auto& [key, value] : values) copy.emplace_hint(copy.end(), key, value);
    target.swap(copy);
}

void CLockedIndexMap::SetPair(int key, intptr_t first, int second) {
    // Pairs have their own keys, untouched by Erase, but setting one still raises the version.
    Change change(*this);
    m_pairs[key] = Pair{first, second};
}

bool CLockedIndexMap::FindPair(int key, intptr_t* first, int* second) const {
    if (first) *first = 0;
    if (second) *second = 0;
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return false;
    if (first) *first = it->second.first;
    if (second) *second = it->second.second;
    return true;
}

// Empties the slots but keeps the table at its grown size for reuse.
void CLockedIndexMap::Clear() {
    Change change(*this);
    if (Table* table = m_table.load(std::memory_order_relaxed)) {
        Slot* slots = table->Slots();
        for (uint32_t i = 0; i <= table->mask; ++i) slots[i].key.store(Table::kFree, std::memory_order_relaxed);
        slots[table->mask + 1].key.store(0, std::memory_order_relaxed);
    }
    m_count = 0;
    m_wide.clear();
    m_pairs.clear();
}
