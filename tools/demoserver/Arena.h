#pragma once
// The honor battlefield of the demo world (Arena.cpp, rules in HonorRules.h): its gates, the schedule
// the client asks for, the entry through an arena portal, a match against a resident and the way back.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Session;
struct Character;

// Where a session's player stands in the battlefield.
struct ArenaState {
    using Clock = std::chrono::steady_clock;
    enum Step { kOutside, kWarping, kGates, kFighting, kResult };
    Step step = kOutside;
    float backX = 0, backY = 0, backZ = 0;  // where the player entered from, and goes back to
    // The opponent: a resident's character standing in for team 2, seen as a figure of its own.
    int32_t residentId = 0, opponentId = 0;
    uint32_t opponentType = 0;
    std::string opponentName;
    int32_t opponentLife = 0;
    float ox = 0, oy = 0, oz = 0;
    bool striking = false;    // the player's blows go to the opponent
    bool fightsBack = false;  // the opponent was struck and comes at the player
    Clock::time_point warpDue{}, fightAt{}, endAt{}, backAt{}, nextBlow{}, nextStrike{};
};

// The battlefield's requests (and a move, attack or warp report of a player in it): what the request
// was, for the log, or nullptr when it is not one of theirs.
const char* HandleArenaRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// The match's clock: the battle's start and end, the blows, the way back.
void ArenaTurn(Session& session);
// True while the player's blows go to the battlefield's opponent (not to a monster).
bool ArenaStriking(const Session& session);
// The player leaves the world while in the battlefield: it is put back where it entered from.
void ArenaLeftWorld(Session& session);
// A character stored on the battlefield's map piece (the server stopped while it was in) comes back
// at the start point.
void OutOfTheArena(Character& character, float startX, float startY, float startZ);

}  // namespace demo
