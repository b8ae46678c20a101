#pragma once
// The windows a new player meets first, given their content as he meets them and pictured through the
// window-picture tool (WindowShotsKit.h): another player's menu, his speech bubble, an NPC's talk menu
// and the target window on that NPC, a wolf clicked (the ordinary monsters' target window),
// an item's and a pet item's explanations from the bag, the pet summoned, a recipe learned, the area war's banner, the battle-time flames and a murderer's revive window.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <string>

namespace kit {

struct TargetsAndTipsPlace {
    // Where the player stands: the others come to stand there.
    float x = 0, y = 0, z = 0;
    // The bag slot the picked-up pet goes to (the sword lies in slot 0; the bag is six wide).
    int petSlot = 1;
};

// The windows those steps picture: 193, 81, 192, 20, 501, 44, 47, 309, 504, 86, 50, 372.
const std::vector<int>& TargetsAndTipsWindows();

// Runs the steps (gtest failures where one fails); the pictures land in root's folder "shots".
// Every window, entity and item the steps brought is gone again at the end; the bag is closed. The
// steps need a screen no window covers (the bubble and the banner show in its middle).
// The battle-time flames' picture (the screen's top left corner, 320 x 240) shows them burning: a
// quarter of it warm, where a faint moment of their pulse shows the world.
constexpr int kFlameShotWidth = 320, kFlameShotHeight = 240;
bool BattleTimeBurns(const std::string& file);

void MeetTheTargetsAndTips(GameRoad& road, const TempDataRoot& root, const TargetsAndTipsPlace& place);

}  // namespace kit
