#pragma once
// The numbers by which the model names windows and message boxes through the screen port: a window's
// registry id, a box's window id and kind (what answering the box does). The windows take their ids
// from here, so each number stands in one place.

namespace screens {

// Chat message kinds the model posts in.
constexpr short kChatNotice = 6;
constexpr short kChatCombat = 9;

// Windows by their registry id.
constexpr int kItemInventoryWindow = 1;
constexpr int kMiniMapWindow = 12;
constexpr int kTargetWindow = 20;  // the target's gauge
constexpr int kAssassinKillPointWindow = 375;
constexpr int kIndunPartyListWindow = 419;
constexpr int kIndunInvenAlertWindow = 427;  // the dungeon bag holds something

// Message boxes.
constexpr int kSystemBoxWindow = 277;  // the window id of the game's system boxes
constexpr int kInformationBoxKind = 9;  // OK alone: it only tells

// Change kinds of the model's notices (screens::NotifyChanged): what the window reads again.
enum ModelChange : int {
    kWaitingEventItemsChanged = 1,  // the local player's waiting event items (the minimap's event mark)
    kWaitingMallItemsChanged = 2,   // the local player's waiting mall items (the minimap's mall mark)
    kWantedBagChanged = 3,          // the bag an equip step asks the inventory window to show
};

}  // namespace screens
