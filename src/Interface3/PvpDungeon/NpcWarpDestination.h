#pragma once
// The fixed destinations of the warp characters: the PvP field (town) menu and the dungeon menu.
// A row is chosen by the region tile (column, row) of a place, and for dungeons also by the area
// (room) inside that tile.
#include <cstdint>

struct NpcWarpDestination {
    int32_t menuIndex;     // the row's place in its own table
    int32_t destination;   // destination number of the warp price table
    int32_t nameText;      // text number of the name; 0 = use the built-in label
    const char* label;     // development name of the place (UTF-8)
    int32_t tileColumn;
    int32_t tileRow;
    int32_t areas[4];      // area numbers inside the tile; -1 = none
};

constexpr int kPvpFieldMenuRows = 18;
constexpr int kDungeonMenuRows = 11;

extern const NpcWarpDestination PvpFieldMenuTable[kPvpFieldMenuRows];
extern const NpcWarpDestination DungeonMenuTable[kDungeonMenuRows];

// First field row on the tile; null when none.
const NpcWarpDestination* FindFieldMenuRow(int32_t tileColumn, int32_t tileRow);
// First dungeon row on the tile that lists the area; null when none. -1 ("no area") never matches.
const NpcWarpDestination* FindDungeonMenuRow(int32_t tileColumn, int32_t tileRow, int32_t area);

// ---- The warp characters' services ----
class CUIControlListBox;
struct MapNpcEntry;
struct Vector3;

// The warp list window of a warp character; the window manager of this client makes none, so the
// lists below are filled only where such a window exists.
constexpr int kNpcWarpListWindow = 523;
constexpr int kNpcWarpListControl = 3;

// The warp price for the local player's level: base x the level's factor, truncated. Levels 111-119
// pay nothing.
int GetNpcWarpPrice(int base);
// The level's price factor; -1 when the reserved table or the value is missing.
float NpcWarpLevelFactor(int level);
// On a dungeon tile the first dungeon row of the tile listing the room, elsewhere the first town
// row of the tile; its destination, -1 when none.
int FindWarpDestination(int tileX, int tileY, int room);

namespace NpcWarpList {
// The destination the local player stands at; -1 when none.
int GetCurrentDestination();
// The menu index of the first row on the position's tile (dungeon table on dungeon tiles); -1.
int GetMenuIndexAt(float x, float z);
// The town list (skipping the player's own tile) and the dungeon list, as a warp character's
// window shows them: name, price text; "MenuIndex" and "IsDungeon" on each row.
void FillTownList(CUIControlListBox& list);
void FillDungeonList(CUIControlListBox& list);
// The position of the character whose menu opened the list.
extern float characterPosition[3];
}  // namespace NpcWarpList

// Menu actions 207-240 of a warp character: 208 the town list, 209 the dungeon list.
void OpenNpcWarpList(int action, const float characterPosition[3]);
// The pair of warp characters for an automatic trip to target; false at every missing piece.
bool FindWarpRoute(const Vector3& target, const Vector3& position, MapNpcEntry& from, MapNpcEntry& to);
