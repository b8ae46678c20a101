#pragma once
// The dungeon of the demo world (Dungeon.cpp, rules in DungeonRules.h): the keeper's entrance, the
// entry chain into the elemental hall, its mission, reward and dice, and the way back to the town.
#include <chrono>
#include <cstdint>
#include <vector>

namespace demo {

class Session;
class WorldStore;
struct Character;
struct Monster;

// Where a session's player stands on the dungeon's road.
struct DungeonState {
    enum Step { kOutside, kAsked, kEntering, kLoading, kInside, kLeaving };
    Step step = kOutside;
    uint32_t key = 0;                  // the running dungeon's key (0: none)
    float backX = 0, backY = 0, backZ = 0;  // where the player entered from, and goes back to
    int killed = 0;
    bool cleared = false, diceOpen = false, diced = false;
    int symbols[3] = {};
    bool diceEnding = false;  // rolled: the end of the dice is due at diceEndsAt
    std::chrono::steady_clock::time_point startedAt{}, diceEndsAt{};
};

// Makes the dungeon's tables when the world has none yet; false with the store's error.
bool MakeDungeonTables(WorldStore& store);
// The dungeon keeper appears to the player in the town.
void ShowDungeonKeeper(Session& session);
// The dungeon's requests, the player's moves while in the dungeon and the honor hub's (Honor.h): what
// the request was, for the log, or nullptr when it is not one of theirs.
const char* HandleDungeonRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// A monster died: true when it was one of the dungeon's guards (its kill counts for the mission and it
// does not come back).
bool DungeonMonsterDied(Session& session, Monster& monster);
// The dice's end once the client has shown the roll.
void DungeonTurn(Session& session);
// The player leaves the world while in the dungeon: it is put back where it entered from.
void DungeonLeftWorld(Session& session);
// A character stored in the dungeon's hall (the server stopped while it was in) comes back at the
// start point.
void OutOfTheHall(Character& character, float startX, float startY, float startZ);

}  // namespace demo
