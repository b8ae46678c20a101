#pragma once
// Two small integer-keyed maps behind one lock: item attributes and options, character stats.
// Every change holds the lock for its whole duration. Find, the question every attribute read asks,
// takes no lock: it walks the values between two reads of the version (odd while a change is under
// way) and asks again when a change came in between, at last under the lock. CopyTo is the way to
// walk the values.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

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
    struct Table;
    class Change;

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
