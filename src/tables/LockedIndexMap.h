#pragma once
// Two small integer-keyed maps behind one lock: item attributes and options, character stats.
// Every change holds the lock for its whole duration. Find, the question every attribute read asks,
// takes no lock: it walks the values between two reads of the version (odd while a change is under
// way) and asks again when a change came in between, at last under the lock. CopyTo is the way to
// walk the values.
#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>

class CLockedIndexMap {
public:
    CLockedIndexMap();
    ~CLockedIndexMap();
    CLockedIndexMap(const CLockedIndexMap&) = delete;
    CLockedIndexMap& operator=(const CLockedIndexMap&) = delete;

    void Set(int key, int value);
    // The value of key and true; 0 and false when absent.
    bool Find(int key, int* out) const;
    void Erase(int key);
    // Replaces target's contents with a snapshot of the values.
    void CopyTo(std::map<int, int>& target) const;
    // A value wider than 32 bits (mall prices): kept whole, and its low 32 bits answer Find.
    void SetWide(int key, int64_t value);
    // The wide value of key, else its 32-bit value; 0 and false when absent.
    bool FindWide(int key, int64_t* out) const;
    void SetPair(int key, intptr_t first, int second);
    // Both outputs 0 unless key is present.
    bool FindPair(int key, intptr_t* first, int* second) const;
    void Clear();
    // Raised by every change: a value worked out from the map stays good while it stays the same.
    uint32_t Version() const { return m_version.load(std::memory_order_acquire); }

private:
    // The values as an open-addressed table (linear probing, at most half full). Slots are atomics
    // so a reader racing a change reads torn values, never undefined ones; the version tells it so.
    struct Slot {
        std::atomic<int> key;
        std::atomic<int> value;
    };
    // A table is never freed while the map lives: a reader may still walk one that a growth replaced.
    struct Table {
        // The key word of a free slot. The key kFree itself is kept in the slot past the last one, whose
        // key word is 1 while it is present.
        static constexpr int kFree = INT_MIN;
        static constexpr uint32_t kFirstBits = 3;
        // Lock-free attempts before a reader waits on the lock for the writer to finish.
        static constexpr int kReadAttempts = 4;

        uint32_t mask;
        uint32_t shift;
        Table* retired;  // the table this one replaced

        Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
        const Slot* Slots() const { return reinterpret_cast<const Slot*>(this + 1); }
        uint32_t Home(int key) const { return (uint32_t(key) * 2654435769u) >> shift; }

        static Table* Make(uint32_t bits, Table* retired) {
            const uint32_t size = 1u << bits;
            void* memory = ::operator new(sizeof(Table) + (size + 1) * sizeof(Slot));
            Table* table = new (memory) Table{size - 1, 32 - bits, retired};
            Slot* slots = table->Slots();
            for (uint32_t i = 0; i < size; ++i) new (&slots[i]) Slot{{Table::kFree}, {0}};
            new (&slots[size]) Slot{{0}, {0}};
            return table;
        }
    };
    class Change;

    // Find's look and its lock-free read are inline: an item's value takes three or four looks (its
    // own table, its script's, its options'), and as calls out of line they were a third of its read.
    static bool Look(const Table* table, int key, int* value);
    void Put(int key, int value);
    void Remove(int key);
    bool FindLocked(int key, int* out) const;
    bool LookOnce(int key, int* out, bool* found) const;
    // Find's answer when a change came in during its first look: more looks, then under the lock.
    [[gnu::noinline]] bool FindRacing(int key, int* out) const;

    struct Pair {
        intptr_t first;
        int second;
    };
    // What a reader touches first, side by side.
    std::atomic<Table*> m_table{nullptr};
    std::atomic<uint32_t> m_version{0};
    uint32_t m_count = 0;  // keys in the table, under the lock
    std::map<int, int64_t> m_wide;
    std::map<int, Pair> m_pairs;
    mutable std::mutex m_lock;
};

inline bool CLockedIndexMap::Look(const Table* table, int key, int* value) {
    if (!table) return false;
    const Slot* slots = table->Slots();
    if (key == Table::kFree) {
        if (slots[table->mask + 1].key.load(std::memory_order_relaxed) == 0) return false;
        *value = slots[table->mask + 1].value.load(std::memory_order_relaxed);
        return true;
    }
    // Bounded by the size: a reader racing a change may see no free slot.
    uint32_t at = table->Home(key);
    for (uint32_t n = 0; n <= table->mask; ++n, at = (at + 1) & table->mask) {
        const int found = slots[at].key.load(std::memory_order_relaxed);
        if (found == key) {
            *value = slots[at].value.load(std::memory_order_relaxed);
            return true;
        }
        if (found == Table::kFree) return false;
    }
    return false;
}

inline bool CLockedIndexMap::LookOnce(int key, int* out, bool* found) const {
    const uint32_t before = m_version.load(std::memory_order_acquire);
    if (before & 1) return false;
    int value = 0;
    *found = Look(m_table.load(std::memory_order_acquire), key, &value);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (m_version.load(std::memory_order_relaxed) != before) return false;
    if (out) *out = value;
    return true;
}

inline bool CLockedIndexMap::Find(int key, int* out) const {
    bool found = false;
    if (LookOnce(key, out, &found)) return found;
    return FindRacing(key, out);
}
