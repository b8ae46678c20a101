#pragma once
// Honor and the kill lists of the demo world (Honor.cpp, rules in HonorRules.h): the honor hub's
// record, its two kill lists, the kill ranking and the honor rewards, from the world's PvP kills
// (table pvp_kills; the money taken in honor_rewards).
#include <cstdint>
#include <vector>

namespace demo {

class Session;
class WorldStore;

// Makes the kill table when the world has none yet; false with the store's error.
bool MakeHonorTables(WorldStore& store);
// The honor rewards' cycle in seconds (2 to 1800); false for another value.
bool SetHonorCycle(int seconds);
// The honor hub's requests: what the request was, for the log, or nullptr when it is not one.
const char* HandleHonorRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
