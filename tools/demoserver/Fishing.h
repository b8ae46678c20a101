#pragma once
// Fishing at the pond (Fishing.cpp, rules in FishingRules.h): the fishing zone, the cast, the bite,
// the hook and its catch, the prize roulette.
#include <chrono>
#include <cstdint>
#include <vector>

namespace demo {

class Session;

// A session's fishing: the zone entered, the line out, the bite told.
struct FishingState {
    bool inZone = false;
    bool lineOut = false;
    bool bitten = false;
    uint32_t baitId = 0;
    int32_t zoneOffset = 0;
    int casts = 0, catches = 0;
    std::chrono::steady_clock::time_point biteAt{}, awayAt{};
};

// The fishing requests and the angler's shop: what the request was, for the log, or nullptr when the
// opcode (or, for a purchase, the NPC) is not fishing's.
const char* HandleFishingRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// The fish bites when its time comes.
void FishingTurn(Session& session);
// The angler, shown with the world's other people.
void ShowAngler(Session& session);

}  // namespace demo
