#pragma once
// The demo world's dungeon rules (docs/demo-world.md, "The dungeon"): the keeper who lets the player
// in, the elemental hall it leads to, its mission, reward and dice, and the way back.
#include "DemoRules.h"
#include "TravelRules.h"

#include <cstdint>

namespace demo::rules {

// The dungeon keeper (NPC.tsv 0x50014, job 46: the party dungeon entrance row) stands at the far end
// of the town's first row, in a column of its own (behind the merchant it hid the merchant's name tag;
// before the level lowerer, the figure of a player walked up to the lowerer); the dungeon's steward (job 52: the dice and leave rows) stands in the hall ahead of where
// the player arrives.
constexpr uint32_t kDungeonKeeperType = 0x50014, kDungeonKeeperId = 700;
constexpr float kDungeonKeeperDx = 1730.0f, kDungeonKeeperDz = -60.0f;  // from the start point
constexpr uint32_t kDungeonStewardType = 0x500D0, kDungeonStewardId = 701;
constexpr float kDungeonReach = 300.0f;  // the entrance row is used within this of the keeper

// The dungeon: type 0 of induninfo.tsv (the Elemental Dungeon), the elemental kind (0), entered after
// the enter window's question (entry mode 3), on dungeon map 64 (indunmap.tsv: edungeon01), which the
// client loads on map tile (6, 5); the player arrives in its middle.
constexpr uint8_t kDungeonType = 0, kDungeonKind = 0, kEntryMode = 3;
constexpr uint32_t kDungeonMap = 64;
constexpr float kHallX = 6 * 262144.0f + 131072.0f, kHallY = 3906.0f, kHallZ = 5 * 262144.0f + 131072.0f;
constexpr float kHallHalf = 131072.0f;  // a move inside the dungeon stays on its tile
// The steward stands beyond the archers' posts: in view from the arrival and from where the player
// fought them (beside the arrival it was under the HUD after the fight).
constexpr float kStewardDx = 0.0f, kStewardDz = 650.0f;

// The stages (indunstage.tsv, type 0): stage 1 the lobby (the question before entering), stage 2 the
// mission: kill the hall's three guards (archers, Monster.tsv 0x40002, ids 710 to 712, level 3, 12
// life: one blow of a new player each), standing still at their posts 420 to 430 ahead of the arrival (within
// the client's reach of 500 and the server's of 600), apart from each other. They do not come back.
constexpr int32_t kLobbyStage = 1, kMissionStage = 2;
constexpr int32_t kMissionKill = 1;
constexpr uint32_t kGuardType = 0x40002, kFirstGuardId = 710;
constexpr int kGuards = 3;
constexpr int32_t kGuardLife = 12;
constexpr float kGuardPlaces[kGuards][2] = {{-250.0f, 350.0f}, {0.0f, 420.0f}, {250.0f, 350.0f}};
constexpr int32_t kStageElement = 1, kPartyElement = 3;
constexpr uint32_t kStageSeconds = 600;  // the stage clock the client counts down

// The clear reward, once a run (indunreward.tsv's stage 2 row, scaled to the demo's levels): 500
// money, 200 experience, a red potion, 20 dungeon points; the score is 1,000 less 10 a second taken,
// never below 100. The character's clears, points and best score are kept (table dungeon_records).
// With the potion come the items no shop page of the client can show (their kinds, 107, 206 and 159,
// are on no page): the pet keeper's revival scroll, the travel merchant's release scroll and its
// remote trade ticket, each into a free bag slot while there is one.
constexpr int64_t kClearMoney = 500;
constexpr uint32_t kClearItems[] = {kPotionType, kPetRevivalScrollType, kReleaseScrollType, kRemoteTradeTicketType};
constexpr uint64_t kClearExperience = 200;
constexpr int32_t kClearPoints = 20;
inline int32_t ClearScore(int64_t seconds) {
    const int64_t score = 1000 - 10 * (seconds < 0 ? 0 : seconds);
    return int32_t(score < 100 ? 100 : score);
}

// The dice (the steward's dice row, after the clear, once a run): three reels of symbols 0 to 3; each
// reel showing its own number (reel 0 symbol 0, ...) pays 100, three equal symbols pay 1,000 more.
constexpr int kDiceSymbols = 4;
constexpr int64_t kDiceHit = 100, kDiceJackpot = 1000;
inline int64_t DicePrize(const int symbols[3]) {
    int64_t prize = 0;
    for (int i = 0; i < 3; ++i) prize += symbols[i] == i ? kDiceHit : 0;
    if (symbols[0] == symbols[1] && symbols[1] == symbols[2]) prize += kDiceJackpot;
    return prize;
}
// The dice answers' kinds (0x2520): 1 shown, 2 rolling, 3 given up, 4 stopped with the result, 5 over
// (the client closes the reels and shows the result window).
constexpr uint8_t kDiceShown = 1, kDiceRolling = 2, kDiceGivenUp = 3, kDiceStopped = 4, kDiceOver = 5;
// The reels' sweep and stops take about three seconds on the client: the dice end after them.
constexpr int kDiceShowMs = 4000;
constexpr uint8_t kDiceOpen = 1, kDiceGo = 2, kDiceGiveUp = 3;  // the client's actions

// Refusals (the dungeon error texts of the client): 4 not allowed now (dead, away from the keeper,
// not cleared), 7 already in a dungeon or on its way, 8 another dungeon's key or step out of order.
constexpr uint8_t kDungeonRefused = 4, kDungeonBusy = 7, kDungeonWrongStep = 8;

}  // namespace demo::rules
