#pragma once
// The demo world's area-occupation war (docs/demo-world.md, "Honor and the kill lists"): it runs on
// the server's own clock, the same for every player, in a cycle from the server's start: state 1
// (before the fight) for its first half, then 2 (the call-up), 3 (the war runs) and 4 (the war is
// over) a sixth each. No guild fights for the areas, so the residents' guild holds them and wins.
#include <cstdint>

namespace demo::rules {

// The cycle: ten minutes, or what --war-period gives (in seconds, 12 to 86400).
constexpr int kAreaWarPeriodSeconds = 600;
constexpr int kAreaWarPeriodMin = 12, kAreaWarPeriodMax = 86400;
constexpr int kAreaWarSixths[4] = {3, 1, 1, 1};  // the phases' lengths, in sixths of the cycle
constexpr uint8_t kAreaWarFirstState = 1, kAreaWarRunning = 3, kAreaWarOver = 4;
// The count the state notice carries.
constexpr uint8_t kAreaWarCount = 1;

}  // namespace demo::rules
