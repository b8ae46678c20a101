#pragma once
// What the network handlers, the display windows and the world's placement cells hand the entity
// factory to make one entity.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>

struct EntityAppearRecord {
    EntityKey key;
    std::string name;
    Vector3 position;
    Vector3 angles;
    Vector3 scale{1.0f, 1.0f, 1.0f};  // used by triggers (kind 30) only
    uint32_t startState = 0x60006;
    int32_t life = 0, maxLife = 0, mana = 0, maxMana = 0;
    int16_t level = 0;
    // Players.
    uint8_t styleVariant = 0;
    uint8_t appearanceCode = 0;
    uint8_t authorityLevel = 0;
    uint32_t characterOptions = 0;
    uint8_t styleByte = 0;
    uint8_t styleVariantByte = 0;
    uint8_t vehicleByte = 0;       // 0 none, 1 riding, 2 carried
    uint32_t vehicleItemType = 0;  // the riding item's type word
    // Non-player characters.
    int32_t npcValues[3] = {};
};

// One entry of the equipment list that comes with a player's appearance (10-byte items on the wire).
struct AppearEquipmentEntry {
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint16_t extra = 0;
};
constexpr int kAppearEquipmentCount = 10;

// A player for the character display and preview windows.
struct DisplayPlayerRecord {
    EntityKey key;
    std::string name;
    std::string title;
    Vector3 position;
    Vector3 angles;
    uint8_t styleVariant = 0;
    uint8_t appearanceCode = 0;
    uint8_t authorityLevel = 0;
    uint16_t style = 0;
    uint8_t variant = 0;
};

class EntityObjectClass;

// A placed entity of the world's placement files; the world keeps the entity made for it while its
// cell is materialised.
struct PlacementRecord {
    EntityObjectClass* entity = nullptr;
    EntityKey key;
    std::string name;
    Vector3 position;
    Vector3 angles;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    float lightRadius = 0.0f;
    float lightColour[3] = {};
};
