#pragma once
// What the character window (339) reads of the model besides the player itself: the base stats as the
// status answers hand them (the local player's), and the changes the window is told of.
#include <cstdint>

// Unspent stat points, skill points, the six base values b0..b5 in record order, and the level.
struct PlayerBaseStats {
    int16_t statPoints = 0;
    int16_t skillPoints = 0;
    int16_t base[6] = {};
    int16_t level = 0;
};

struct CharacterBoard {
    uint32_t typeWord = 0;  // the player's type word the stats were handed with
    PlayerBaseStats baseStats;
};
CharacterBoard& GetCharacterBoard();

namespace character {
enum Change : int {
    kBaseStats,      // the board's base stats were handed anew
    kStatusRecord,   // the local player's status record came: the status sheet is refilled from it
    kTitleSelected,  // the title a set-title answer names (kept as a value)
    kStatAnswered,   // a stat-point request was answered: the status page may send the next one
    kCostumeView,    // the costume options changed (kept as a value: shown or not)
    kNoticeValues,   // a player's two noticed values (kept whole: two 32-bit values, A then B)
    kGatherProficiency,  // the local player's gathering proficiency changed: the collect page's gauge
};
}  // namespace character
