#pragma once
// Skill requests that windows and answered boxes send, their bodies written here field by field.
// Each returns 0 when the network core took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>

// The erase window's request (0x160B, 13 bytes): u16 erase affect, the item's key, u8 inventory,
// u8 slot, u8 mode.
struct SkillEraseRequest {
    uint16_t affect = 0;
    NuvorID2 item;
    uint8_t inventory = 0, slot = 0, mode = 0;
};
int SendSkillEraseRequest(const SkillEraseRequest& request);
// The erase question's answer (0x160B, 13 bytes): u16 the asked kind, u16 1 yes or 0 no, nine zeros.
int SendSkillEraseAnswer(uint16_t kind, bool yes);
