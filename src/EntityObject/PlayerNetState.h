#pragma once
// What the server's world messages keep on a player besides its entity fields: marks, poses, texts
// and the values the appear message carries.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayerNetState {
    static constexpr size_t kMaxStallText = 100;

    int32_t pose = 0;                 // 1-4 while posing
    uint8_t hostileMarked = 0;
    uint8_t weightState = 0;
    float speedFactors[2] = {1.0f, 1.0f};
    std::string secondTitle;
    std::string stallText;
    uint8_t appearByte = 0;  // the byte and value the appear message ends with
    int32_t appearValue = 0;
    uint8_t mark = 0;
    uint8_t markValue = 0;
    uint32_t guildState = 0;
    uint8_t stateValues[2] = {};
    uint8_t previousStateValues[2] = {};
    double stateValuesChanged = 0.0;
    std::vector<EntityKey> nearbyNpcs;
    uint32_t shownMeshSlots = 0;  // bit n: the item of equipment slot n shows its mesh
    uint8_t standFlag = 1;  // cleared while the player sits
};
