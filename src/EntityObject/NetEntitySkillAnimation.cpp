/*
 * Maps a skill and its stage to an animation number for monsters and kNpc2 entities; other kinds,
 * and skills 32769 to 32999, get -1.
 */
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/NetEntityHelpers.h"

int NetEntityClass2::GetSkillAnimation(uint16_t skill, int stage) const {
    const int kind = key.Kind();
    if (kind != EntityKinds::kMonster && kind != EntityKinds::kNpc2) return -1;
    if (skill < 32769 || skill > 33011) return RandomIntRange(1, 2) == 1 ? 12 : 11;
    if (skill < 33000) return -1;
    int base = 0;
    // Example: skill 33002 at stage 4 gives 39 + 8 = 47.
    if (stage == 3 && netentity::ContentOn(208)) base = 38;
    else if (stage == 4) base = 39;
    switch (skill) {
        case 33000: case 33004: case 33009: return base + 2;
        case 33002: return base + 8;
        case 33005: case 33007: return base + 4;
        case 33006: case 33010: return base + 6;
        default: return base;
    }
}
