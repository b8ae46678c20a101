#pragma once
// The PvP state of one player entity: the owner's and its targets' condition bits and PvP states
// answered from the player entities of the world, a seconds countdown the honor windows show, and
// lookups into the kill and rank lists.
#include "Skill/PVPSystem.h"

#include <string>

class CPlayer;

class CClientPvPSystem : public CPVPSystem {
public:
    explicit CClientPvPSystem(CPlayer* owner) : m_owner(owner) {}

    // Both id sets cleared.
    void Reset() override;
    bool IsOwnerAssassin() const override;
    bool OwnerConditionBit1() const override;
    // 2 when the owner's type word has any of 0x0800, 0x1000, 0x2000, 0x8000; else 1 for any of
    // 0x0100, 0x0200, 0x0400, 0x4000; else 0 (and 0 without an owner).
    int GetOwnerRaceGroup() const;
    bool IsTargetAssassin(const EntityKey& key) const override;
    bool TargetConditionBit1(const EntityKey& key) const override;
    // The target player's state; 0 for an id that names no player in the world.
    uint8_t GetTargetState(const EntityKey& key) const override;
    // A player's own state (PvPStateTimer's kinds); 0 without a player or its PvP system.
    static uint8_t StateOf(const CPlayer* player);
    // The target player's name; empty when it is not in the world.
    std::string GetTargetName(const EntityKey& key) const;
    // The owner is a player (kind 3) with race bit 0x0800.
    bool IsOwnerRaceBit0800() const;
    // The attack rule, then: an unknown target may be fought; a related guild or the affect 32977
    // on either side may not.
    bool CanStartPvPWith(const EntityKey& key);
    // The target's identity and name, then a value, the list selector, the two small values and the
    // reference in the entry's field order.
    bool MakeEntry(const EntityKey& key, KillEntry& out, int a, int b, int c, int d, int e, int f) override;

    // The countdown of the honor windows, on the millisecond system timer.
    void StartCountdown(int32_t seconds);
    // Whole seconds left; 0 once run out (the stored length is then cleared).
    int32_t GetCountdownSeconds();
    // Kind 2: engaged with the 40-second countdown; kind 1: normal; other kinds change nothing.
    void SetPvPStateByKind(int kind);
    void SetOwnerIdAndState(uint32_t id, uint8_t state, int32_t seconds);
    uint32_t GetOwnerId() const { return m_ownerId; }

    // The kill list's entries by position and by id; null when there is none.
    KillEntry* GetEntryAt(int index);
    KillEntry* FindEntry(uint32_t id);
    // The rank lists' records of an id; null when missing.
    const PvPKillEntry* FindFirstListRecord(uint32_t id);
    const PvPKillEntry* FindSecondListRecord(uint32_t id);
    void SetSecondListFlag(uint32_t id, uint8_t value);
    // The recall list (the second rank list, the one 0x1A30 {0} asks for), in order; null at or past
    // the count.
    int GetRecallCount() { return rankLists.list1.Count(); }
    const PvPKillEntry* GetRecallEntry(int n) { return n >= 0 ? rankLists.list1.GetAt(n) : nullptr; }

    // The honor pages' lists: the kill list (records of a non-zero kind byte) and the been-killed
    // list, in arrival order. The entries are the lists' own; only the online flag and the recall
    // charges are written through them.
    // Clears the list of the kind, then sorts the count records (78 bytes each) into both lists.
    void AddKillEntries(uint8_t listKind, const uint8_t* records, int count);
    int GetKillCount() { return rankLists.list0.Count(); }
    int GetBeenKilledCount() { return rankLists.list1.Count(); }
    PvPKillEntry* GetKillEntry(int index) { return const_cast<PvPKillEntry*>(rankLists.list0.GetAt(index)); }
    PvPKillEntry* GetBeenKilledEntry(int index) { return const_cast<PvPKillEntry*>(rankLists.list1.GetAt(index)); }
    PvPKillEntry* FindKillEntry(uint32_t id) { return const_cast<PvPKillEntry*>(rankLists.list0.FindEntry(int32_t(id))); }
    PvPKillEntry* FindBeenKilledEntry(uint32_t id) {
        return const_cast<PvPKillEntry*>(rankLists.list1.FindEntry(int32_t(id)));
    }
    // The recall charges held against a player of the been-killed list; 0 when it is not listed.
    int GetRecallCharges(uint32_t id) {
        const PvPKillEntry* entry = FindBeenKilledEntry(id);
        return entry ? entry->RecallCharges() : 0;
    }
    // The PK countdown the PK state answer started.
    int32_t GetPkRemainingSeconds() { return GetCountdownSeconds(); }

    CPlayer* GetOwner() const { return m_owner; }

private:
    CPlayer* FindPlayer(const EntityKey& key) const;

    CPlayer* m_owner;
    uint32_t m_countdownStart = 0;
    int32_t m_countdownSeconds = 0;
    uint32_t m_ownerId = 0;
};
