#pragma once
// The riding request 0x1815 (23 bytes): the mount item's reference, the player's position and the
// mount flag (1 asks to summon and mount, 0 to dismount). Its answer is 6 bytes: result code, an
// unread word and the state value.
#include <cstdint>

constexpr uint32_t kRidingOpcode = 0x1815;
constexpr int kRidingRequestSize = 23;
constexpr int kRidingAnswerSize = 6;
// The item category (high word of the type) of mount items: using one asks to ride.
constexpr uint32_t kMountCategory = 0x3D;

struct RidingRequest {
    uint32_t itemType = 0, itemId = 0;
    uint8_t inven = 0, slot = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint8_t mountFlag = 0;

    void Write(uint8_t out[kRidingRequestSize]) const;
};
