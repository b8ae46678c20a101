#pragma once
// The notice the skill code hands the effect system when an affect is added, removed or ticks, so
// that the skill's effects are shown on the entities it names.
#include "Network/NuvorID.h"

#include <cstdint>

struct SkillEffectNotice {
    enum State : int { kAffectAdded = 6, kAffectRemoved = 7, kAffectTick = 8 };
    uint16_t kind = 0;
    uint8_t level = 0;
    int state = 0;
    EntityKey caster;  // zero when the caster is unknown
    EntityKey target;
};

// Takes a notice: the effect system counts the notices, keeps the last one and presents the skill's
// state on the entity.
void SendSkillEffectNotice(const SkillEffectNotice& notice);
// How many notices were taken since start-up, and the last one (tests and developer traces).
uint64_t GetSkillEffectNoticeCount();
SkillEffectNotice GetLastSkillEffectNotice();
