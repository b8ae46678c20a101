#pragma once
// Bounded lists of the characters fought in PvP: fixed 59-byte entries drawn from a pool, at most
// 50 per list, oldest first. A KillListBook holds two such lists.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <list>
#include <mutex>

// One entry, as the server sends it:
//   0 u32 type word, 4 u32 id (the key), 8 char[21] name, 29 char[17] second name, 46 u8 (not
//   written), 47 u32 value, 51 u8 list selector (1: first list), 52 u8 first small value, 53 u8 second
//   small value, 54 u8 updated through the field form, 55 u32 reference value.
struct KillEntry {
    static constexpr int kSize = 59;
    static constexpr int kNameLength = 20;
    static constexpr int kSecondNameLength = 16;
    uint8_t bytes[kSize] = {};

    uint32_t TypeWord() const { return Get(0); }
    uint32_t Id() const { return Get(4); }
    NuvorID2 Identity() const { return NuvorID2(TypeWord(), Id()); }
    const char* Name() const { return reinterpret_cast<const char*>(bytes + 8); }
    const char* SecondName() const { return reinterpret_cast<const char*>(bytes + 29); }
    uint32_t Value() const { return Get(47); }
    uint8_t Selector() const { return bytes[51]; }
    uint8_t Small1() const { return bytes[52]; }
    uint8_t Small2() const { return bytes[53]; }
    uint8_t Updated() const { return bytes[54]; }
    uint32_t Reference() const { return Get(55); }

    void SetIdentity(const NuvorID2& id) {
        Put(0, id.type);
        Put(4, id.id);
    }
    // Cut to 20 and 16 characters; the rest of each field zero.
    void SetNames(const char* name, const char* secondName);
    void SetValue(uint32_t v) { Put(47, v); }
    void SetSelector(uint8_t v) { bytes[51] = v; }
    void SetSmall(uint8_t first, uint8_t second) {
        bytes[52] = first;
        bytes[53] = second;
    }
    void SetUpdated(uint8_t v) { bytes[54] = v; }
    void SetReference(uint32_t v) { Put(55, v); }

private:
    uint32_t Get(int at) const {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    void Put(int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }
};

// A pool of entries that grows by 200 when it runs dry and counts the records handed out.
class KillEntryPool : public PoolTemplateClass<KillEntry> {
public:
    static constexpr uint32_t kGrowth = 200;
    explicit KillEntryPool(uint32_t count) : PoolTemplateClass<KillEntry>(count) {}
    KillEntry* Take();
    void Give(KillEntry* entry);
    uint32_t GetHandedOut() const { return m_handedOut; }

private:
    std::mutex m_growLock;
    uint32_t m_handedOut = 0;
};

class KillList {
public:
    static constexpr int kCapacity = 50;

    KillList() : m_pool(kCapacity) {}
    ~KillList() { Clear(); }
    KillList(const KillList&) = delete;
    KillList& operator=(const KillList&) = delete;

    KillEntry* Find(uint32_t id);
    KillEntry* GetAt(int index);
    int GetCount() const;
    bool IsFull() const { return GetCount() >= kCapacity; }
    // Fails for a null entry, a full list or an id already listed.
    bool Add(const KillEntry* entry);
    // Overwrites the listed entry of the id, or appends a new one while there is room.
    bool AddFields(const NuvorID2& identity, const char* name, const char* secondName, uint32_t value, uint8_t small1,
                   uint8_t small2, uint32_t reference);
    void RemoveOldest(KillEntry* out);
    void Clear();

private:
    KillEntry* FindLocked(uint32_t id);

    mutable std::recursive_mutex m_lock;
    KillEntryPool m_pool;
    std::list<KillEntry*> m_entries;  // oldest first
};

class KillListBook {
public:
    KillListBook() = default;
    virtual ~KillListBook() = default;

    // Into the first list when the entry's selector is 1, else the second; the oldest of a full
    // list is evicted into `evicted` first.
    virtual bool AddEntry(const KillEntry* entry, KillEntry* evicted);
    virtual bool AddOrUpdate(const NuvorID2& identity, const char* name, const char* secondName, uint32_t value,
                             uint8_t selector, uint8_t small1, uint8_t small2, uint32_t reference, KillEntry* evicted);
    void ClearAll();
    // A server message clears one list: a selector other than 0 the first, 0 the second.
    void ClearList(uint8_t selector) { (selector ? first : second).Clear(); }

    KillList first;
    KillList second;

private:
    std::mutex m_lock;
};
