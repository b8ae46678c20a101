#pragma once
// A player's PvP state: the state with its countdown, the players it attacked and those who attacked
// it first (each forgotten 40 s after its last touch), two counters and the kill lists. The client class (CClientPvPSystem) answers
// the questions about the owner and its targets.
#include "Network/NuvorID.h"
#include "Skill/KillList.h"
#include "tables/PvPKillList.h"
#include "tables/RecentAttackerLists.h"

#include <cstdint>
#include <mutex>

class PvPStateTimer {
public:
    enum : uint8_t { kNormal = 1, kEngaged = 2, kLasting = 3 };

    void Reset();
    void Set(uint8_t state, int32_t seconds);
    // Takes whole seconds passed since the last count off the countdown (never below 0).
    int32_t GetRemainingSeconds();
    // A state other than 3 whose countdown ran out becomes 1.
    uint8_t GetState();

    uint32_t startTick = 0;
    uint8_t state = kNormal;
    int32_t remainingSeconds = 0;
};

class CPVPSystem {
public:
    static constexpr int32_t kEngagedSeconds = 40;

    CPVPSystem() = default;
    virtual ~CPVPSystem() = default;
    CPVPSystem(const CPVPSystem&) = delete;
    CPVPSystem& operator=(const CPVPSystem&) = delete;

    virtual void Reset() {}
    // Counts a combat result and lists the opponent; 0 when nothing was listed.
    virtual int RecordResult(const EntityKey& key, int mode, int a, int b, int c, int d, int e, int f);
    virtual int RecordResultUnchecked(const EntityKey& key, int mode, int a, int b, int c, int d, int e, int f, int g);
    virtual bool IsOwnerAssassin() const = 0;
    virtual bool OwnerConditionBit1() const = 0;
    virtual bool IsTargetAssassin(const EntityKey& key) const = 0;
    virtual bool TargetConditionBit1(const EntityKey& key) const = 0;
    virtual uint8_t GetTargetState(const EntityKey& key) const = 0;
    // Fills the kill-list entry of the opponent; false when it cannot be built.
    virtual bool MakeEntry(const EntityKey& key, KillEntry& out, int a, int b, int c, int d, int e, int f) = 0;
    virtual bool MayAttack(const EntityKey& key);
    virtual bool MayFightBack(const EntityKey& key);

    void SetCounts(int32_t a, int32_t b);
    int32_t GetCountA() const { return countA; }
    int32_t GetCountB() const { return countB; }
    // count entries of 59 bytes each, as the server sends them.
    void LoadKillEntries(const uint8_t* entries, int count);
    // count entries of 78 bytes each (the second kill-list message's), sorted by their selector.
    void LoadRankEntries(const uint8_t* entries, int count);
    bool OnAttackTarget(const EntityKey& key);
    bool CheckAttackTarget(const EntityKey& key);
    void OnAttackReported(const EntityKey& key);
    void OnAttackedBy(const EntityKey& key);
    void OnAttackedByChecked(const EntityKey& key);
    void ResetPvPState();
    void ForgetTarget(const EntityKey& key) { recentIds.RemoveFirst(int32_t(key.id)); }
    bool IsKillListed(uint32_t id);
    uint8_t GetRankFlag(uint32_t id);

    uint8_t GetState() { return timer.GetState(); }
    // The owner died (set unless its state is 3); revival clears it.
    void MarkDead() { deadMark = true; }
    void ClearDeadMark() { deadMark = false; }
    bool IsMarkedDead() const { return deadMark; }
    bool deadMark = false;
    bool ListsLoaded() const { return listsLoaded; }

    int32_t countA = 0;
    int32_t countB = 0;
    KillListBook killListBook;
    // First list: whom the player attacked; second: who attacked the player first.
    CRecentAttackerLists recentIds;
    PvPStateTimer timer;
    bool listsLoaded = false;
    CPvPKillLists rankLists;
    // The recall: the point the player was recalled to and the value its done message carries.
    Vector3 recallPoint;
    // The PK points and the PK state's second timer.
    int32_t pkPoints = 0;
    PvPStateTimer secondTimer;
    int32_t recallValue = 0;

protected:
    bool MayAttackTest(const EntityKey& key);
    int Record(const EntityKey& key, int mode, bool checkTarget, int a, int b, int c, int d, int e, int f);

    std::mutex m_listLock;
};
