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

// The battlefield for honor stays closed in the demo (its entry-state poll says so): an entry request
// (0x2801) is refused with code 4, "The battlefield cannot be entered now."
constexpr uint8_t kBattlefieldClosed = 4;

}  // namespace demo::rules
