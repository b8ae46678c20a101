#pragma once
// The demo world's fishing rules (docs/demo-world.md, "Fishing at the pond"): the pond's fishing
// room, the bait, the rod, the catch and the prize roulette.
#include "TravelRules.h"

#include <cmath>
#include <cstdint>

namespace demo::rules {

// The pond lies on map piece 6-0 (data/world/6-0.txt); its fishing room is room 141 of that tile's
// region grid (data/world/region/6-0.rdf.txt: cells 60 to 140 both ways, cells of 512 units). The
// Pond scroll's portal PORTAL_H03 (value 3) stands in the room's middle, on the shore.
constexpr float kRegionCell = 512.0f;
constexpr int kPondTileX = 6, kPondTileZ = 0, kFishingRoomFirstCell = 60, kFishingRoomLastCell = 140;
inline bool InFishingRoom(float x, float z) {
    if (!std::isfinite(x) || !std::isfinite(z)) return false;
    const float cx = (x - kPondTileX * kTileSize) / kRegionCell, cz = (z - kPondTileZ * kTileSize) / kRegionCell;
    return cx >= kFishingRoomFirstCell && cx < kFishingRoomLastCell + 1 && cz >= kFishingRoomFirstCell &&
           cz < kFishingRoomLastCell + 1;
}
constexpr int32_t kPondPortal = 3;
constexpr float kPondX = 1624320.0f, kPondZ = 51456.0f;

// The fishing goods (ItemEtc.tsv): the bait (kind 87, ItemFishingBait.tsv), the rod (kind 76), the
// prize roulette's ticket (kind 263) and the catch, the Silver Carp. The travel merchant sells the
// Pond scroll (100, TravelGoods). The angler (NPC.tsv 0x500E6, job 265: a shop whose one page shows
// bait) stands at the far end of the town's third row, beyond the dungeon keeper, and sells the bait, 10 a piece, up to a stack (20) at a time;
// no shop page shows a rod (kind 76), so a player who enters the fishing zone without one is given one.
constexpr uint32_t kBaitType = 4035, kRodType = 4036, kRouletteTicketType = 4037, kCarpType = 4038;
constexpr uint32_t kAnglerType = 0x500E6, kAnglerId = 730;
constexpr float kAnglerDx = 1730.0f, kAnglerDz = -540.0f;  // from the start point
constexpr int64_t kBaitPrice = 10;
constexpr int kBaitStack = 20;
constexpr float kAnglerReach = 3000.0f;  // a shop sells to a player in sight of it

// A cast (with bait in the bags and the rod in the bags or worn, inside the room, after the client
// entered the fishing zone) is answered with the gauge: the line's start 0, the catch zone's offset
// (40 lower with each cast, over 0 to 120) and the play time, 15 s. The fish bites 2 s after the cast.
// A hook after the bite, within the play time, catches a Silver Carp: the bait is spent and the carp
// put in the first free bag slot in one step; every third catch of a visit also gives a roulette
// ticket. A hook before the bite misses ("The hook missed."), after the play time the fish got away;
// neither spends the bait. The ticket, used from the bags (0x1479), turns the roulette: five pieces
// of bait. Other fishing items used from the bags (0x0314: the rod) have no prize here.
constexpr int kBiteDelayMs = 2000;
constexpr int32_t kPlaySeconds = 15;
constexpr int32_t kCatchZoneStep = 40, kCatchZoneSpan = 160;
constexpr int kCatchesPerTicket = 3;
constexpr uint8_t kRoulettePrizeBait = 5;

// The fishing answers' refusals (the client's fishing texts).
constexpr uint8_t kFishingNotHere = 12;     // "You are not in a fishing place."
constexpr uint8_t kFishingNotBait = 6;      // "This item cannot be used as bait."
constexpr uint8_t kFishingNotNow = 7;       // "You cannot fish right now."
constexpr uint8_t kFishingBusy = 11;        // "You cannot do that while fishing."
constexpr uint8_t kFishingBagFull = 14;     // "Your bag is full."
constexpr uint8_t kFishingHookMissed = 16;  // "The hook missed."
constexpr uint8_t kFishingGotAway = 17;     // "The fish got away."

}  // namespace demo::rules
