#pragma once
// One server command applied to an entity: a cast, or an attack with up to ten targets and their
// life and mana after the hit. Records come from one pool of 5,000 and go back when released.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"
#include "Skill/SkillCastRecord.h"

#include <cstdint>

struct NetTargetEntry {
    int32_t form = 0;  // the hit state: 3 killed, 2 survived; in the first entry 4 and 5 are command forms
    int32_t leading = 0;  // the server's leading value of the entry
    EntityKey target;
    int32_t result = 0;
    int32_t damage = 0;
    uint16_t word = 0;
    uint32_t sequence = 0;
    int32_t life = 0;
    int32_t mana = 0;
    int32_t value1 = 0;  // base amount
    int32_t value2 = 0;  // the skill's extra amount
    uint8_t flag = 0;
};

struct NetCommand {
    static constexpr int kCast = 0, kAttack = 1, kReleased = 2;
    static constexpr int kMaxTargets = 10;
    static constexpr int kMaxExtraTargets = 32;

    int32_t kind = kReleased;
    EntityKey owner;
    uint8_t attackForm = 0;
    uint16_t skillId = 0;
    uint32_t attackArgs[2] = {};
    uint8_t attackByte = 0;
    uint8_t targetCount = 0;  // from the server: read through TargetCount()
    NetTargetEntry targets[kMaxTargets];
    uint8_t tailByte = 0;
    SkillCastRecord cast;
    uint8_t affectRemoval = 0;      // the command removes an affect instead of casting
    uint8_t affectRemovalKind = 0;  // 7 an affect skill, 8 an affect record
    uint8_t affectRecord[36] = {};  // what the removal names
    // The listed targets of a cast: the server's count includes the primary target.
    uint8_t extraTargetCount = 0;
    EntityKey extraTargets[kMaxExtraTargets];
    uint8_t textShown = 0;
    uint8_t inUse = 0;

    // The server's count, never beyond the ten entries there are.
    int TargetCount() const { return targetCount > kMaxTargets ? kMaxTargets : targetCount; }
    // The release: the record is free for the pool again.
    void ClearForRelease();
    static bool IsSpecialSkill(uint16_t skillId);
    // Codes a hit command shows as a basic attack besides the non-skill codes.
    static bool IsShownAsBasic(uint16_t code) { return code == 32978 || code == 32984 || code == 40965; }
    // A skill code: not 0, not a non-skill code and not shown as a basic attack.
    static bool IsSkillCode(uint16_t code) { return code != 0 && !IsSpecialSkill(code) && !IsShownAsBasic(code); }
    // The further targets of a cast after the primary one: max(0, count - 1), capped at the keys held.
    int ExtraTargetCount() const {
        const int n = extraTargetCount > 0 ? extraTargetCount - 1 : 0;
        return n > kMaxExtraTargets ? kMaxExtraTargets : n;
    }
};

class NetCommandPool : public PoolTemplateClass<NetCommand> {
public:
    explicit NetCommandPool(uint32_t count) : PoolTemplateClass<NetCommand>(count), m_capacity(count) {}
    // A free record, or null when all of the pool's records are in use ("Memory Pool All
    // used[NetCommand]" goes to the chat): the pool never grows past its capacity.
    NetCommand* Take();
    // Clears the record and gives it back; a record already released is left alone.
    void Release(NetCommand* command);
    uint32_t Capacity() const { return m_capacity; }
    uint32_t InUse() const { return m_inUse; }
    // Where the next search starts: one further per record handed out, back to 0 at the capacity.
    uint32_t StartIndex() const { return m_start; }

private:
    const uint32_t m_capacity;
    uint32_t m_inUse = 0;
    uint32_t m_start = 0;
};

// The program's pool of 5,000 records.
NetCommandPool& GetNetCommandPool();
