#pragma once
// The PvP kill lists of 78-byte entries as the server sends them: at most 50 entries per list,
// oldest first, the blocks recycled through a pool. Each list operation holds the list's lock;
// taking or returning a block takes the pool's lock inside it (list lock first, then pool lock).
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <list>
#include <mutex>

// One entry:
//   0 u32 type word, 4 u32 id (0: invalid), 8 char[21] name, 29 char[17] second name, 46 5 bytes,
//   51 u8 list selector (non-zero: list 0), 52 u8 flag, 53 u8 colour flag, 54 i32 flags (bit 0: the
//   race name is shown), 58 i32 value, 62 16 bytes.
struct PvPKillEntry {
    static constexpr int kSize = 78;
    static constexpr int kNameLength = 20;
    static constexpr int kSecondNameLength = 16;
    uint8_t bytes[kSize] = {};

    uint32_t TypeWord() const { return Get(0); }
    uint32_t Id() const { return Get(4); }
    // Zero-terminated within its field whatever the server sent.
    std::string Name() const { return Field(8, 21); }
    std::string SecondName() const { return Field(29, 17); }
    uint8_t Selector() const { return bytes[51]; }
    uint8_t Flag52() const { return bytes[52]; }
    uint8_t Flag53() const { return bytes[53]; }
    int32_t Flags54() const { return int32_t(Get(54)); }
    int32_t Value58() const { return int32_t(Get(58)); }
    // The recall list's reading of the bytes: 52 the removed mark (an honour cancellation sets it),
    // 53 the online mark, 54 the flags.
    bool IsRemoved() const { return Flag52() != 0; }
    bool IsOnline() const { return Flag53() != 0; }
    // The honor pages' reading: 47 the guild id (the guild mark's key), 52 the recall charges held
    // against the player (0..10), 53 the online flag, 62 the time of the kill in seconds.
    int32_t GuildId() const { return int32_t(Get(47)); }
    uint8_t RecallCharges() const { return bytes[52]; }
    void SetOnline(bool on) { bytes[53] = on ? 1 : 0; }
    int64_t KillTime() const { return int64_t(uint64_t(Get(62)) | uint64_t(Get(66)) << 32); }

    void Put(int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }

private:
    uint32_t Get(int at) const {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    std::string Field(int at, int size) const;
};

// The blocks: 50 at first, 200 more whenever the pool runs empty; never freed while it lives.
class PvPKillEntryPool : public PoolTemplateClass<PvPKillEntry> {
public:
    PvPKillEntryPool() : PoolTemplateClass<PvPKillEntry>(50) {}
    PvPKillEntry* Take();
    void Give(PvPKillEntry* entry);
    uint32_t Created() const { return m_created; }
    uint32_t HandedOut() const { return m_handedOut; }

private:
    std::mutex m_lock;
    uint32_t m_created = 50;
    uint32_t m_handedOut = 0;
};

class CPvPKillList {
public:
    static constexpr int kCapacity = 50;
    enum AddResult { kAdded = 0, kNoBlock = 1, kInvalidId = 2, kListed = 33 };

    CPvPKillList() = default;
    ~CPvPKillList() { Clear(); }
    CPvPKillList(const CPvPKillList&) = delete;
    CPvPKillList& operator=(const CPvPKillList&) = delete;

    // Refuses id 0 (2) and a listed id (33) first, so a refused entry costs a full list nothing;
    // then drops the oldest of a full list and appends a copy (0).
    int Add(const PvPKillEntry* entry);
    // Rewrites the entry of the key's id, or appends a new one while there is room; false for a
    // full list without the id.
    bool Update(const NuvorID2& key, const char* name, const char* secondName, int32_t value58, uint8_t flag52,
                int32_t flags54);
    const PvPKillEntry* FindEntry(int32_t id);
    // Sets the flag byte (52) of the entry of the id; false when the id is not listed.
    bool SetFlag52(int32_t id, uint8_t value);
    const PvPKillEntry* GetAt(int index);
    int Count();
    void RemoveFirst();
    void Clear();
    const PvPKillEntryPool& Pool() const { return m_pool; }

private:
    PvPKillEntry* FindLocked(uint32_t id);
    void RemoveFirstLocked();

    std::recursive_mutex m_lock;
    PvPKillEntryPool m_pool;
    std::list<PvPKillEntry*> m_entries;  // oldest first
};

// List 0 and list 1; entries go to list 0 when their selector byte is non-zero.
class CPvPKillLists {
public:
    void AddMany(const PvPKillEntry* entries, int count);
    void Clear() {
        list0.Clear();
        list1.Clear();
    }
    CPvPKillList& ListFor(uint8_t selector) { return selector ? list0 : list1; }

    CPvPKillList list0;
    CPvPKillList list1;
};
