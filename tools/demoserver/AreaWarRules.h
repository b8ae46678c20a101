#pragma once
// The demo world's area-occupation war (docs/demo-world.md, "Honor and the kill lists"): it runs on
// the server's own clock, the same for every player, in a cycle from the server's start: state 1
// (applications) for its first half, then 2 (the call-up), 3 (the war runs) and 4 (the war is over) a
// sixth each. Guild masters apply while applications are open; each guild is placed in one of the
// three areas. During the call-up and the war a member enters its guild's area at the war gate; while
// the war runs its guild scores there, and at the end the area goes to the guild with the most points.
#include "DemoRules.h"

#include <cstdint>

namespace demo::rules {

// The cycle: ten minutes, or what --war-period gives (in seconds, 12 to 86400).
constexpr int kAreaWarPeriodSeconds = 600;
constexpr int kAreaWarPeriodMin = 12, kAreaWarPeriodMax = 86400;
constexpr int kAreaWarSixths[4] = {3, 1, 1, 1};  // the phases' lengths, in sixths of the cycle
constexpr uint8_t kAreaWarFirstState = 1, kAreaWarCallUp = 2, kAreaWarRunning = 3, kAreaWarOver = 4;
// The stage the state notice carries: 5, every area open (the entrance picks the guild's area from
// its area flags).
constexpr uint8_t kAreaWarStage = 5;

// The war gate (NPC.tsv 0x5001B, job 16: straight to the entrance window), from the start point: at
// the far end of the guild street (Session.cpp), beyond the guild war keeper.
constexpr uint32_t kWarGateType = 0x5001B, kWarGateId = 691;
constexpr float kWarGateDx = GuildStreetDx(kWarGatePlace), kWarGateDz = kGuildStreetDz;

// The three areas, side by side on map piece 4-0 (TravelRules.h; a level field, data/world/4-0.txt):
// their war rooms (region/4-0.rdf.txt: area 1 room 181, area 2 room 183, area 3 room 182) and each its
// four spawn points (data/world/region/portals.txt: RANDOM_PORTAL_WSZ01 for area 1, WSZ03 for area 2,
// WSZ02 for area 3, _A to _D).
constexpr int kAreaCount = 3;
struct WarAreaRule {
    uint16_t room;
    float spawnX[4], spawnZ[4];
};
constexpr WarAreaRule kWarAreas[kAreaCount] = {
    {181, {1089792.0f, 1100032.0f, 1110272.0f, 1100032.0f}, {41216.0f, 51456.0f, 41216.0f, 61696.0f}},
    {183, {1161472.0f, 1171712.0f, 1181952.0f, 1171712.0f}, {41216.0f, 51456.0f, 41216.0f, 61696.0f}},
    {182, {1233152.0f, 1243392.0f, 1253632.0f, 1243392.0f}, {41216.0f, 51456.0f, 41216.0f, 61696.0f}}};
constexpr float kWarAreaGroundY = 3906.25f;  // the level field of data/world/4-0.txt

// Applications: a guild's master, once a war, names the areas (bits 1, 2, 4 for areas 1 to 3). The
// guild is placed in the area with the fewest guilds placed, counted from the first area it names
// (areas in turn: 1, 2, 3, back to 1; a tie goes to the first in that order). The Wayfarers (Odo,
// their master) apply for area 1 as each war's applications open.
constexpr uint16_t kAreaBitsAll = 0x07;
// Scores: while the war runs, a guild scores a point a second for each of its members standing in
// the area it fights in (placed there, or holding it). Odo keeps watch in area 1: the Wayfarers score
// a point a second there while they fight in it. At the end, each area goes to the guild with the
// most points there; a tie, or nobody scoring, leaves it with its holder.
constexpr int kScorePointSeconds = 1;
// Each area has one statue (data/world/npc/placements.txt: number k in area k's room on tile 4-0), the
// point the war maps and the score window show the area's holder on; the client's id of statue k is
// k + (4 << 16) (its map piece's column 4, row 0).
constexpr uint32_t kStatueIdBase = 4u << 16;
// The statues in the scene: each stands 400 out of its area's second spawn point (the guardian statue,
// Statue.bin 0x470001), during the call-up and the war, to the players in the area. While the war runs
// a member of a guild fighting in the area (placed there, not holding it) strikes it as a monster, a
// blow a second, each taking 250 of its 1,000 life. At 0 it falls to the striker's guild: that guild
// holds the area (and the statue, again at full life) at once and scores 100 points there; the war's
// end still gives the area to the most points (a tie keeps the holder).
constexpr uint32_t kStatueType = 0x470001;
constexpr float kStatueDz = 400.0f;
constexpr int32_t kStatueLife = 1000, kStatueStrike = 250;
constexpr uint32_t kStatueFallPoints = 100;
// The statue's display value while the war runs (the client's own for state 3), and before it.
constexpr int32_t kStatueWarValue = 4097, kStatueCalmValue = 0;
// The siege charges (ItemEtc.tsv 0x2F1301-0x2F1303: kind 108, attribute 79 their area), the guild war
// keeper's goods (its shop's guild-war page) for 500, five a stack. In the war a guild master whose
// guild fights in the area and does not hold it registers one of the area's on its statue (0x220D,
// within 1,000 of it): the charge goes and strikes the statue for 500.
constexpr uint32_t kSiegeChargeType = 0x2F1301;
constexpr int64_t kSiegeChargePrice = 500;
constexpr uint8_t kSiegeChargeStack = 5;
constexpr int32_t kSiegeChargeBlow = 500;
constexpr float kRegisterReach = 1000.0f;
// The area a siege charge is for (0: none).
constexpr int SiegeChargeArea(uint32_t type) {
    return type >= kSiegeChargeType && type < kSiegeChargeType + 3 ? int(type - kSiegeChargeType) + 1 : 0;
}
// The holders hear that their statue is under attack at most once in the attack's flash (20 s).
constexpr int kStatueAttackedSeconds = 20;
// Refusals: the client's "The request was refused." (result 142); the own application of a guild that
// has not applied: "The application failed." (5).
constexpr uint8_t kAreaWarRefused = 142, kAreaWarNotApplied = 5;
// The war NPC's reward (its "Ask about the area's tax" row): a red potion for a member of a guild that
// holds an area, once a war; "The guild holds no area." (92) otherwise, "You cannot do that now." (179)
// for a second ask or full bags.
constexpr uint8_t kAreaWarNoArea = 92, kAreaWarNotNow = 179;
// The client's warp kinds: into the war area, and back to the bound portal.
constexpr uint8_t kWarZoneWarpKind = 12, kWarReturnWarpKind = 13;
// Fighters are bound to the Hillside's portal (PORTAL_H02, unique value 2), beside the meadow.
constexpr int32_t kWarBoundPortal = 2;
constexpr float kWarBoundX = 300000.0f, kWarBoundZ = 240000.0f;
// The application list's page: at most 60 guilds; the "members/limit" column's limit.
constexpr int kApplicationsPerPage = 60;
constexpr int16_t kWarMemberLimit = 50;

}  // namespace demo::rules
