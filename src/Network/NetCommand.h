#pragma once
// One server command applied to an entity: a cast, or an attack with up to ten targets and their
// life and mana after the hit. Records come from one pool of 5,000 and go back when released.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cstdint>

struct NetTargetEntry {
    int32_t form = 0;  // in the first entry 4 and 5 are command forms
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

struct NetCastRecord {
    EntityKey caster;
    uint16_t castSkillId = 0;
    uint8_t castType = 0;  // 1 ends a cast, 3 a cancellable cast, 4 a cast that plays a skill
    uint32_t args[2] = {};
};

struct NetCommand {
    static constexpr int kCast = 0, kAttack = 1, kReleased = 2;
    static constexpr int kMaxTargets = 10;

    int32_t kind = kReleased;
    EntityKey owner;
    uint8_t attackForm = 0;
    uint16_t skillId = 0;
    uint32_t attackArgs[2] = {};
    uint8_t attackByte = 0;
    uint8_t targetCount = 0;  // from the server: read through TargetCount()
    NetTargetEntry targets[kMaxTargets];
    uint8_t tailByte = 0;
    NetCastRecord cast;
    uint8_t textShown = 0;
    uint8_t inUse = 0;

    // The server's count, never beyond the ten entries there are.
    int TargetCount() const { return targetCount > kMaxTargets ? kMaxTargets : targetCount; }
    // The release: the record is free for the pool again.
    void ClearForRelease();
    static bool IsSpecialSkill(uint16_t skillId);
};

class NetCommandPool : public PoolTemplateClass<NetCommand> {
public:
    explicit NetCommandPool(uint32_t count) : PoolTemplateClass<NetCommand>(count) {}
    NetCommand* Take();
    // Clears the record and gives it back; a record already released is left alone.
    void Release(NetCommand* command);
};

// The program's pool of 5,000 records.
NetCommandPool& GetNetCommandPool();
