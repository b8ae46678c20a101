#pragma once
// Conversions between an item attribute's "IAT_" name and its number, over the one table of named
// attribute numbers (item/ItemAttributes.h) and the three names that convert only to a number.
#include <cstdint>
#include <string>

// The number of a name, compared without regard to letter case; -1 for an empty or unknown name.
// "IAT_EXP_BONUS_RATE" 86, "IAT_COUNT_BONUS_VALUE" 87 and "IAT_SUBTYPE" 88 convert this way only.
int32_t AttributeTypeFromName(const char* name);
// The name of a number; empty for a number without a name, outside 0 to 209, and for 86 and 87.
// 88 gives "IAT_CONSERSTONE_PREMIUM".
std::string AttributeNameFromType(int32_t number);
// Every name of the vocabulary: the named numbers, then the name-only entries (161 in all).
int ItemAttributeVocabularySize();
