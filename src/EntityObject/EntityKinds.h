#pragma once
// What an entity's kind (the high half of its type word) decides: its model folder, its category
// mask and the actor category the actor cache files its model under; plus the state and message
// numbers every entity shares.
#include "Network/NuvorID.h"

#include <cstdint>

namespace EntityKinds {
constexpr int kPlayer = 3, kMonster = 4, kNpc = 5, kBuilding = 6, kTree = 7, kEtc = 8, kGrass = 9, kNature = 10,
              kNetItem = 11, kEffect = 12, kLight = 13, kSound = 17, kBush = 19, kDynaGrass = 20, kDynaTree = 21,
              kAniClientObject = 22, kPet = 27, kNeverCreated = 28, kPortal = 29, kTrigger = 30, kMarkedItem = 49,
              kSiegeBuilding = 50, kNpc2 = 51, kItemPet = 62, kTrap = 65, kStatue = 71, kMarkedItem2 = 76;
}


// Category mask bits.
constexpr uint32_t kCategoryAnimated = 0x20;
constexpr uint32_t kCategoryCharacter = 0x10;
constexpr uint32_t kCategoryStateAnimation = 0x04;
constexpr uint32_t kCategoryStaticModel = 0x02;

// State numbers with a meaning for every entity.
namespace EntityStates {
constexpr uint32_t kDefault = 0x10002;   // the fallback handler's state
constexpr uint32_t kStart = 0x60006;     // every machine starts here
constexpr uint32_t kDying = 0x80001;
constexpr uint32_t kDead = 0x80002;
constexpr uint32_t kToRemove = 0x80003;  // collected and removed by the entity manager
constexpr uint32_t kRevive = 0xC0001;    // still reachable from the death states
constexpr uint32_t kDeathClass = 8;
}  // namespace EntityStates

// Entity message kinds.
constexpr int kMsgChangeState = 513;
constexpr int kMsgAnimationEnd = 770;
constexpr int kMsgFrameTick = 259;

// State-machine events.
constexpr int kStateEventUpdate = 1;
constexpr int kStateEventMessage = 2;
constexpr int kStateEventEnter = 3;
constexpr int kStateEventExit = 4;

struct EntityKindInfo {
    const char* folder;  // below the data root
    uint32_t mask;
    int actorCategory;
    bool interactive;
};

// The row of a kind; unlisted kinds share the "any other" row.
const EntityKindInfo& GetEntityKindInfo(int kind);

bool IsInteractiveNetKind(const EntityKey& key);
bool IsMonsterOrTrapKind(const EntityKey& key);
bool IsPetKind(const EntityKey& key);
// The kinds whose entities the server keeps as characters: 3, 4, 5, 11, 27, 49, 51, 71 and 76.
bool IsServerCharacterKind(int kind);
// A player's type word lies in 0x30000..0x3FFFF; race bits are read only together with this test.
inline bool IsPlayerTypeWord(uint32_t typeWord) { return typeWord >= 0x30000u && typeWord <= 0x3FFFFu; }
// Race bits of a player's sub-type.
namespace PlayerRace {
constexpr uint32_t kHuman = 0x0100, kElf = 0x0200, kHalfElf = 0x0400, kDan = 0x0800, kGiant = 0x1000,
                   kDarkElf = 0x2000, kTrinity = 0x4000, kDekan = 0x8000;
}
inline bool PlayerHasRace(uint32_t typeWord, uint32_t raceBit) {
    return IsPlayerTypeWord(typeWord) && (typeWord & raceBit) != 0;
}
// Race number of a class code by its high byte (0 human ... 7 dekan); 100 for none.
int ClassCodeToRace(uint32_t classCode);
