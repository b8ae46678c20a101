#pragma once
// The dense index (0..16) of a player character's type code, which picks one of the per-type values
// (file-name parts, table columns, prices, rod offsets).
#include <cstdint>

// -1 for any code that is not one of the seventeen character types.
int32_t GetCharacterTypeIndex(uint32_t code);
