#pragma once
// The area-occupation war of the demo world (AreaWar.cpp, rules in AreaWarRules.h): the state, the
// applications, the scores and the end, told to each player as the server's clock moves the war on.
#include <chrono>
#include <cstdint>
#include <vector>

namespace demo {

class Session;
struct Character;

class WorldStore;

// Where a session's player stands in the war: outside, sent to a spawn point of an area (its report
// due), in the area, or sent out at the war's end (the return report due); when it scores next.
struct AreaWarPlace {
    enum Step { kOutside, kWarping, kInside, kLeaving };
    Step step = kOutside;
    uint8_t area = 0;
    std::chrono::steady_clock::time_point due{}, nextPoint{};
    bool striking = false;  // the player strikes its area's statue
    int64_t rewardedWar = -1;  // the war whose reward the player took
    std::chrono::steady_clock::time_point nextStrike{};
};

// The war's tables (the areas' holders, this war's applications and scores); the applications and
// scores of a war the server stopped in are void.
bool MakeAreaWarTables(WorldStore& store);

// The war's cycle in seconds (the server's option); false, with nothing changed, outside the rules'
// range.
bool SetAreaWarPeriod(int seconds);
// The war state at seconds since the server started (1 to 4) and the seconds left in it.
uint8_t AreaWarStateAt(int64_t seconds, int& left);
// Tells the player the war's state when it changed since it last heard (on entering the world only
// once the applications are over): the scores when the war begins, the winner when it ends.
// The player leaves the war area at its end.
void AreaWarTurn(Session& session);
// The war's requests (the entry, the owners and the points, the warp reports of a player sent in or
// out, and the strikes on a statue): what the request was, for the log, or nullptr when it is not one
// of theirs.
const char* HandleAreaWarRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// The player leaves the world inside the war area: it is put at the portal it was bound to.
void AreaWarLeftWorld(Session& session);
// A character stored in the war area (the server stopped while it was in) comes back at the start
// point.
void OutOfTheWarArea(Character& character, float startX, float startY, float startZ);

}  // namespace demo
