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
