#pragma once
// The demo world's area-occupation war (docs/demo-world.md, "Honor and the kill lists"): it runs on
// the server's own clock, the same for every player, in a cycle from the server's start: state 1
// (before the fight) for its first half, then 2 (the call-up), 3 (the war runs) and 4 (the war is
// over) a sixth each. No guild fights for the areas, so the residents' guild holds them and wins.
// The war gate lets a guild's member into area 1 during the call-up and the war; the war's end sends
// it out to the portal it was bound to on arrival.
#include <cstdint>

namespace demo::rules {

// The cycle: ten minutes, or what --war-period gives (in seconds, 12 to 86400).
constexpr int kAreaWarPeriodSeconds = 600;
constexpr int kAreaWarPeriodMin = 12, kAreaWarPeriodMax = 86400;
constexpr int kAreaWarSixths[4] = {3, 1, 1, 1};  // the phases' lengths, in sixths of the cycle
constexpr uint8_t kAreaWarFirstState = 1, kAreaWarRunning = 3, kAreaWarOver = 4;
// The count the state notice carries.
constexpr uint8_t kAreaWarCount = 1;

// The war gate (NPC.tsv 0x5001B, job 16: straight to the entrance window), from the start point.
constexpr uint32_t kWarGateType = 0x5001B, kWarGateId = 691;
constexpr float kWarGateDx = -450.0f, kWarGateDz = 520.0f;
// Only area 1 has ground in the demo (map piece 4-0 of TravelRules.h, war room 181); its four spawn points
// (RANDOM_PORTAL_WSZ01_A to _D, data/world/region/portals.txt).
constexpr uint8_t kAreaWarOpenArea = 1;
constexpr float kWarSpawnX[4] = {1089792.0f, 1100032.0f, 1110272.0f, 1100032.0f};
constexpr float kWarSpawnZ[4] = {41216.0f, 51456.0f, 41216.0f, 61696.0f};
constexpr float kWarAreaGroundY = 3906.25f;  // the level field of data/world/4-0.txt
// A refused entry: "The request was refused." (result 142).
constexpr uint8_t kAreaWarRefused = 142;
// The client's warp kinds: into the war area, and back to the bound portal.
constexpr uint8_t kWarZoneWarpKind = 12, kWarReturnWarpKind = 13;
// Fighters are bound to the Hillside's portal (PORTAL_H02, unique value 2), beside the meadow.
constexpr int32_t kWarBoundPortal = 2;
constexpr float kWarBoundX = 300000.0f, kWarBoundZ = 240000.0f;

}  // namespace demo::rules
