#pragma once
// The way into the sample Elemental Dungeon's hall in the real client, answered as the server leads a
// party's member in.
#include "support/GameRoad.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace kit {

// The sample Elemental Dungeon (induninfo.tsv type 0) and its hall: map 64 (indunmap.tsv), the middle
// of map tile 6-5.
struct ElementalHall {
    static constexpr uint32_t kKey = 0xD0000101, kMap = 64;
    static constexpr float kX = 6 * 262144.0f + 131072.0f, kY = 3906.0f, kZ = 5 * 262144.0f + 131072.0f;
};

// The server's clock (0x1A23, at now: the stage's times are the server's), the dungeon offered with an
// entry mode that enters at once (0x2503), then the entry (0x2505), the stage map (0x2506) and the loaded
// hall (0x2513) answered as the client asks for each. False, with why, at the step that did not come.
bool EnterElementalHall(GameRoad& road, std::time_t now, std::string& why);

}  // namespace kit
