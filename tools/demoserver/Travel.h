#pragma once
// Maps and travel in the demo world (Travel.cpp, rules in TravelRules.h): the world map's memos, the
// travel scroll's teleport and the warp report that ends it, the town scroll's report, the travel
// merchant.
#include <cstdint>
#include <vector>

namespace demo {

class Session;
class WorldStore;

// What a session remembers between a scroll's use and the warp report the client sends after it.
struct TravelState {
    bool teleportDue = false;  // a travel scroll was used: the report names the teleport's portal
    bool homeDue = false;      // the town scroll was used: the world already put the player home
};

// Makes the memo table when the world has none yet; false with the store's error.
bool MakeTravelTables(WorldStore& store);

// The travel requests (memos, the travel scroll, warps, the travel merchant's shop): what the request
// was, for the log, or nullptr when the opcode (or, for a shared opcode, the item or NPC) is not its own.
const char* HandleTravelRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

// The travel merchant, shown with the world's other people.
void ShowTravelPeople(Session& session);

}  // namespace demo
