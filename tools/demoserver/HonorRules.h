#pragma once
// The demo world's honor rules (docs/demo-world.md, "Honor and the kill lists"): what the honor hub
// (the PvP button of the character's mini status) is told.
#include <cstdint>

namespace demo::rules {

// The kill lists (0x1A30): kind 1 the characters the player felled in PvP, kind 0 those who felled
// it; each character once, the latest first, at most 50 (the list's size). Other kinds are refused
// (result 1) with an empty list.
constexpr uint8_t kKillsList = 1, kKillersList = 0;
constexpr int kKillListMax = 50;
constexpr uint8_t kHonorRefused = 1;
// The kill ranking (0x1462, from a ranking NPC's menu): the characters by their PvP kills, the most
// first (a tie: who reached it first), each with its guild; at most the ranking's 100 rows. A short
// request is refused (result 1) with no rows.
constexpr int kKillRankingRows = 100;
// The honor rewards (the kill page's reward window): each PvP kill earns 100 honor money and no items.
// The kills of the running half hour (cycles start at minute 1 and 31, as the window's gauge counts;
// --honor-cycle SECONDS, 2 to 1800, shortens it) are the accumulated rewards, which cannot be taken;
// the earlier kills' money not yet taken is the decided reward, which the take-money button pays
// into the character's money at once. Any character's accumulated rewards may be asked by its id;
// the decided list and the take are the player's own (another id, or a short body: result 1). With no
// reward items in the demo, a decided item (0x1466) is refused (result 1).
constexpr int64_t kHonorMoneyPerKill = 100;
constexpr int kHonorCycleSeconds = 1800, kHonorCycleStart = 60, kHonorCycleMin = 2;

// The battlefield for honor (map piece 4-5, rooms 1002-1006) keeps its gates open in the demo: each
// schedule it sends starts this minute with the entry open for an hour. The entrance's first mark
// shows it open (0x280C), and a 0x2805 notice makes the client ask for the schedule (0x2806).
constexpr int32_t kGatesOpenSeconds = 3600;
// An entry (0x2801, ten zero bytes) puts the player on team 1, sent through one of team 1's five arena
// portals; its report (0x8002, kind 49) must lie within reach of one of them, and come within the
// teleports' 10 s (TravelRules.h), or the entry lapses. Refusals: code 3 ("You
// already entered.") for a player in a match, 4 ("The battlefield cannot be entered now.") for a short
// body, a dead player or one on the dungeon's road.
constexpr uint8_t kBattlefieldTeam = 1, kOpponentTeam = 2;
constexpr uint8_t kBattlefieldAlreadyIn = 3, kBattlefieldClosed = 4;
constexpr uint8_t kArenaWarpKind = 49;
constexpr float kArenaPortalX[5] = {1178648.0f, 1178748.0f, 1178848.0f, 1178948.0f, 1179048.0f};
constexpr float kArenaPortalZ = 1441792.0f, kArenaReach = 600.0f;
// The battlefield's sand lies level at this height (data/world/4-5.txt: 20000 of 65535 over 12800).
constexpr float kArenaGroundY = 3906.25f;
// The match: a resident (Bram) enters for team 2 and stands 420 ahead of where the player arrived.
// The gates hold 2 s after the arrival, then the battle runs up to 120 s; Bram's life is three of the
// player's blows; struck, he runs at the player (half a second) and strikes back, 3 life every 1.5 s
// (never the last of the player's life). His fall is a PvP kill (pvp_kills), team 1 wins and the reward is 5 honor
// medals (the mall's currency) in the bag; at the time's end without it team 2 wins with no reward.
// 15 s after the result the player goes back where it entered from (0x8002 with code 55): the client
// raises its result window 5 s into that time, so a person reads it for 10 s (with 6 s it came as the
// player was taken out and closed again at once).
constexpr const char* kOpponentName = "Bram";
// His figure in the battlefield has an id of its own (this plus his character's): the town still sees
// him on his rounds there.
constexpr int32_t kArenaFigureBase = 0x7F000000;
constexpr float kOpponentAhead = 420.0f;
constexpr int kGateSeconds = 2, kBattleSeconds = 120, kResultSeconds = 15;
constexpr int kOpponentBlows = 3;
constexpr int32_t kOpponentDamage = 3;
constexpr int kOpponentBlowMs = 1500;
constexpr int kOpponentRunMs = 500;
constexpr float kOpponentReach = 150.0f;
constexpr uint32_t kHonorMedalType = 4060;
constexpr uint8_t kHonorMedals = 5;
constexpr int32_t kWinPoints = 10;  // honor points of a win, shown on the result window
// The reward of a win in the sample's PVPArenaReward table: the result window shows its medals.
constexpr int32_t kWinReward = 1;
constexpr uint8_t kTakenOut = 55;   // the warp answer's code: out of the battlefield
// The battlefield's mall (its chooser's second button) sells for honor medals, paid from one stack:
// its goods (ItemTradeMall.tsv mall 6) at their prices (ItemEtc.tsv attribute 158). A buy names the
// goods and the quantity 1; unknown goods, another quantity, too few medals in a stack or full bags are
// refused (result 1).
struct MallGoodsRule {
    uint32_t type;
    int price;
};
constexpr MallGoodsRule kMallGoods[] = {{4061, 5}, {4062, 10}, {4063, 20}};
constexpr int32_t kMallRefused = 1;

// A player idle in the battlefield (0x280B) is told so (result 0) and taken out.
constexpr uint8_t kStayTold = 0;

}  // namespace demo::rules
