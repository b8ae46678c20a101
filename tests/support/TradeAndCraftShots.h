#pragma once
// The trade, stall, crafting, box and loot windows given their content as a player meets them, for
// the window pictures (the developer shortcut of src/devtools/WindowShots.h): a client of its own,
// started on the server double with bag items of its own, pictures each window into the folder
// (relative to root) through its "shoot" file. No other client may serve that folder meanwhile.
#include "support/TestKit.h"

#include <string>
#include <vector>

namespace kit {

// One window it pictures, with the picture of its ground (below the laid-out game folder's
// bitmaps/interface4) that a drawn window shows wherever no control lies over it.
struct ContentShot {
    int id;
    const char* ground;
};
const std::vector<ContentShot>& TradeAndCraftShots();

// Starts the client, gives each window of TradeAndCraftShots its content and asks for its picture;
// a step that does not come fails the calling test. The client is gone when it returns.
void PictureTradeAndCraftWindows(const TempDataRoot& root, const std::string& folder);

}  // namespace kit
