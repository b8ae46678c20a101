#pragma once
// Two small integer-keyed maps behind one lock: item attributes and options, character stats.
// Every operation holds the lock for its whole duration; CopyTo is the way to walk the values.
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
    void Changed() { m_version.fetch_add(1, std::memory_order_release); }

    struct Pair {
        intptr_t first;
        int second;
    };
    std::map<int, int> m_values;
    std::map<int, int64_t> m_wide;
    std::map<int, Pair> m_pairs;
    mutable std::mutex m_lock;
    std::atomic<uint32_t> m_version{0};
};
