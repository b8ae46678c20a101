#pragma once
// The skill state of one living entity: learned skills, the skills running now, the affects on it
// and the rules by which they are added, replaced, stopped and removed in bulk. CSkillSlot keeps
// the containers and the rules; CSkillSlotManager (SkillSlotManager.h) is the class every living
// entity carries.
#include "Network/NuvorID.h"

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <vector>

struct SkillLevelData;

// Skill states of an entry.
enum : uint8_t { kSkillIdle = 0, kSkillCasting = 1, kSkillActive = 2, kSkillCooling = 4 };
// Events handed to OnSkillEvent and OnCastEvent.
enum : int { kSkillEventUsed = 0, kSkillEventIdle = 1, kSkillEventCooling = 2, kSkillEventCasting = 3,
             kSkillEventActive = 4 };
// Event handed to OnAffectEvent for every affect record that is removed.
constexpr int kAffectEventRemoved = 7;
constexpr uint32_t kSkillFailure = 0x80004005u;

// One affect as the server sends it; the same 36 bytes are stored.
//   0 u16 kind, 2 u8 level, 3 u32 elapsed ms on arrival / start tick once stored, 7 4 bytes,
//   11 u8 skill Type, 12 u32 duration ms, 16 u32 caster, 20 16 bytes.
struct AffectSkillRecord : AffectRecord {
    AffectSkillRecord() = default;
    // Copies the 36 bytes at data.
    explicit AffectSkillRecord(const uint8_t* data);

    uint16_t Kind() const { return uint16_t(Get(0, 2)); }
    uint8_t Level() const { return bytes[2]; }
    uint32_t Time() const { return Get(3, 4); }
    uint8_t Type() const { return bytes[11]; }
    uint32_t Duration() const { return Get(12, 4); }
    uint32_t Caster() const { return Get(16, 4); }
    void SetKind(uint16_t v) { Put(0, 2, v); }
    void SetLevel(uint8_t v) { bytes[2] = v; }
    void SetTime(uint32_t v) { Put(3, 4, v); }
    void SetType(uint8_t v) { bytes[11] = v; }
    void SetDuration(uint32_t v) { Put(12, 4, v); }
    void SetCaster(uint32_t v) { Put(16, 4, v); }

private:
    uint32_t Get(int at, int width) const;
    void Put(int at, int width, uint32_t v);
};

// One learned skill.
struct SkillSlotEntry {
    static constexpr int kRecordSize = 16;  // the learned-skill record of the server

    explicit SkillSlotEntry(uint16_t kind);
    SkillSlotEntry(uint16_t kind, uint8_t level, uint8_t bonus);
    // From the 16-byte learned-skill record: u16 kind, u8 level, u8 points, u8 state, u32 state
    // since (the remaining cooldown), u8 bonus level, u32 extra word, 2 bytes.
    static SkillSlotEntry FromRecord(const uint8_t* record);

    void SetState(uint8_t newState, uint32_t value);
    void Reset(uint16_t newKind, uint8_t newLevel, uint8_t newState, uint32_t value);
    // The level record of level + bonus (level 6 above 6); null for an unknown kind.
    const SkillLevelData* GetLevelData() const;
    int GetCastingTime() const;
    int GetCooldownTime() const;
    int GetCost() const;
    // The skill's Type byte, 0 for an unknown kind.
    uint8_t GetType() const;

    float castStartTime = 0.0f;
    float stateTime = 0.0f;
    uint16_t kind = 0;
    uint8_t level = 0;
    uint8_t points = 1;
    uint8_t state = kSkillIdle;
    uint32_t stateSince = 0;
    uint8_t bonusLevel = 0;
    uint32_t extraWord = 0;
    NuvorID2 identity;
    uint32_t stateValue = 0;
    int32_t guildValue = 0;
    uint8_t highestLevel = 0;
    int32_t cooldownReduction = 0;
    uint8_t reinforceGrade = 0;  // raised with items, set by the grade notice
    int32_t reinforceValue = 0;

private:
    void Identify();
};

// The local player's waiting use of a ground-targeted skill.
struct SkillUseRequest {
    static constexpr int kSize = 28;
    int32_t kind = 0;
    uint32_t targetType = 0;
    uint32_t targetId = 0;
    float position[3] = {};
    uint8_t flag = 0;
};

class CSkillEvent {
public:
    virtual ~CSkillEvent() = default;
    virtual void OnCastEvent(int event, SkillSlotEntry* entry, uint32_t arg) {}
};

class CSkillSlot : public CSkillEvent {
public:
    CSkillSlot() = default;
    CSkillSlot(const CSkillSlot&) = delete;
    CSkillSlot& operator=(const CSkillSlot&) = delete;
    ~CSkillSlot() override;

    virtual void RemoveAffects(uint32_t arg);
    virtual void RemoveAffectsKeepSpecial(uint32_t arg);
    virtual uint32_t UseSkill(uint16_t kind, uint32_t arg);
    virtual int StopSkill(uint16_t kind, uint32_t arg);
    virtual bool AddAffect(const AffectSkillRecord& record);
    virtual int GetMana() = 0;
    virtual int GetPoolValue() = 0;
    virtual int GetChargeValue() { return 0; }
    virtual int GetPoolMaximum() = 0;
    virtual void Update();
    virtual void OnSkillEvent(int event, SkillSlotEntry* entry, uint32_t arg) {}
    virtual void OnAffectEvent(int event, AffectSkillRecord* record, uint32_t first, uint32_t second) {}
    virtual int CopyAffects(AffectSkillRecord* buffer, int max);
    virtual int ResetSkillLevels(bool deleteAll);
    virtual int RemoveClassTreeSkills(uint32_t typeWord, std::vector<uint16_t>& outKinds);
    virtual void ClearAll(uint32_t arg);
    virtual void RemoveAffectsAndSkills(uint32_t arg, bool all);
    virtual void RemoveAffectsStopCurrent(uint32_t arg, bool all);
    virtual void RemoveAffectsKeep32996(uint32_t arg, bool all);
    virtual void RemoveGuildAffects(uint32_t arg, bool all);
    virtual void RemoveAffectsKeepPassive(uint32_t arg);

    // The advanced class's base tree in place of its own.
    int RemoveBaseTreeSkills(uint32_t typeWord, std::vector<uint16_t>& outKinds);
    // The class tree of a type word: ((typeWord >> 1) & 0x1C) + (typeWord & 3).
    static int ClassTreeIndex(uint32_t typeWord) { return int(((typeWord >> 1) & 0x1C) + (typeWord & 3)); }

    // Lookups; returned pointers stay owned here.
    SkillSlotEntry* GetSkill(uint16_t kind);
    AffectSkillRecord* GetAffect(uint16_t kind);
    const AffectSkillRecord* GetAffect(uint16_t kind) const;
    bool HasAffect(int kind) const;
    bool IsAffected(int kind) const { return HasAffect(kind); }
    SkillSlotEntry* FindActiveSkill(uint16_t kind) const;  // without the lock
    SkillSlotEntry* FindActiveSkillLocked(uint16_t kind);
    bool IsSkillActive(uint16_t kind) const { return FindActiveSkill(kind) != nullptr; }
    Vector3 GetGroundTarget(uint16_t kind) const;
    void SetGroundTarget(uint16_t kind, const Vector3& position);
    void AddLinkedEntity(const EntityKey& key);
    void RemoveLinkedEntity(const EntityKey& key);
    bool HasLinkedEntity(const EntityKey& key) const;
    const std::list<EntityKey>& GetLinkedEntities() const { return m_linked; }

    // Takes the entry (deleted at once when its kind is learned already).
    bool AddSkill(SkillSlotEntry* entry);
    bool AddSkillFromRecord(const uint8_t* record);
    // Unlinks and forgets the entry of the kind; the caller deletes it.
    void RemoveSkill(uint16_t kind);
    // A learned skill is about to go (the entry is still valid).
    virtual void OnLearnedSkillRemoved(const SkillSlotEntry* entry) { (void)entry; }
    bool AddActiveSkill(SkillSlotEntry* entry);
    bool RemoveActiveSkill(SkillSlotEntry* entry);
    int RemoveGuildSkills();
    int MarkGuildSkills();
    int CountGuildSkills(uint16_t exceptKind) const;
    void ClearLearnedSkills();
    // 1 when the entry was idle and has been started, 0 otherwise.
    int StartEntry(SkillSlotEntry* entry, uint32_t value);

    SkillSlotEntry* GetCurrentToggle() const { return m_currentToggle; }
    SkillSlotEntry* GetCurrentChannel() const { return m_currentChannel; }
    const std::map<uint16_t, AffectSkillRecord*>& Affects() const { return m_affects; }
    const std::map<uint16_t, SkillSlotEntry*>& LearnedSkills() const { return m_learned; }
    const std::list<SkillSlotEntry*>& ActiveSkills() const { return m_active; }

    // Storage step of an affect's removal: false when there is none or a Type-5 record stays.
    bool RemoveAffectRecord(uint16_t kind, uint32_t first, uint32_t second);

protected:
    // The use checks of the local player's skills; 0 or more lets a use go on.
    virtual int CheckUseSkill(SkillSlotEntry* entry, uint32_t arg);
    // Which affects and skills a bulk removal selects.
    enum class Sweep { Plain, KeepPassive, Selected, Keep32996, Guild };
    void SweepAffects(Sweep sweep, uint32_t arg, bool all);
    void StopKinds(const std::vector<uint16_t>& kinds);
    // Stops and clears the current toggle and channel when `all` or when their kind is selected.
    void StopCurrent(bool (*selected)(int kind), bool all);
    void FreeAffect(AffectSkillRecord* record, uint32_t first, uint32_t second);
    int RemoveTreeSkills(int treeIndex, std::vector<uint16_t>& outKinds);

    mutable std::recursive_mutex m_lock;
    std::map<uint16_t, SkillSlotEntry*> m_learned;
    std::list<SkillSlotEntry*> m_active;
    std::map<uint16_t, AffectSkillRecord*> m_affects;
    SkillSlotEntry* m_currentToggle = nullptr;
    SkillSlotEntry* m_currentChannel = nullptr;
    std::map<uint16_t, Vector3> m_groundTargets;
    std::list<EntityKey> m_linked;
};

// Kind sets of the bulk removals.
bool IsRemovalListKind(int kind);   // list L
bool IsRemovalRangeKind(int kind);  // range R, 40961-41173
bool IsRemovalExtraKind(int kind);  // X
// Selected by RemoveAffectsAndSkills and its twins when not removing all.
bool IsRemovalSelectedKind(int kind);
// The protection affects that refuse groups A, B and C.
bool IsProtectionKind(int kind);
// The millisecond tick of affects and casts.
uint32_t SkillTickNow();
