#pragma once
// Maps and travel in the demo world (Travel.cpp, rules in TravelRules.h): the world map's memos, the
// Hillside scroll's teleport and the warp report that ends it, the town scroll's report, the travel
// merchant's and the pet keeper's shops.
#include <chrono>
#include <cstdint>
#include <vector>

namespace demo {

class Session;
class WorldStore;

// What a session remembers between a teleport item's use and the warp report the client sends after it.
struct TravelState {
    int32_t duePortal = 0;     // a teleport item was used: the portal the report must name (0: none)
    std::chrono::steady_clock::time_point dueSince{};  // when that item was used
    bool homeDue = false;      // the town scroll was used: the world already put the player home
    uint32_t petOut = 0;       // the item id of the pet that follows the player (0: none)
    bool carryDue = false;     // the pet carries the player: the client reports the place next
    float carryX = 0, carryZ = 0;
};

// Makes the pet table when the world has none yet; false with the store's error.
bool MakePetTables(WorldStore& store);
// The item-pet requests and the position report after the pet's carry: what the request was, or
// nullptr when the opcode is not one of theirs.
const char* HandlePetRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

// The owner fell: the pet out falls with it (kept dead with its item, the client told; it is revived
// at the pet keeper).
void PetFellWithOwner(Session& session);
// The pet of the item fell and was not revived yet.
bool PetIsDead(WorldStore& store, uint32_t itemId);
// The pet's revivals so far (0 for an item that is no pet).
uint8_t PetRebirths(WorldStore& store, uint32_t itemId);

// Makes the memo table when the world has none yet; false with the store's error.
bool MakeTravelTables(WorldStore& store);
// The server's option: characters made at the gate from now on begin in the tutorial.
void SetTutorialStart(bool on);
bool TutorialStart();

// The travel requests (memos, the Hillside scroll, warps, the travel people's shops): what the request
// was, for the log, or nullptr when the opcode (or, for a shared opcode, the item or NPC) is not its own.
const char* HandleTravelRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

// The travel merchant and the pet keeper, shown with the world's other people.
void ShowTravelPeople(Session& session);

}  // namespace demo
