#pragma once
// The item attribute numbers (what an item answers through its attribute lookup) and their
// "IAT_" names, held once as one table, with the conversions between a name and its number.
#include <cstdint>
#include <string>

struct ItemAttributeName {
    const char* name;
    int32_t number;
};

// Attribute numbers the code reads directly.
enum ItemAttribute : int32_t {
    IAT_ITEM_TYPE = 0,
    IAT_WEIGHT = 2,
    IAT_CUR_STACK = 9,
    IAT_MAX_STACK = 10,
    IAT_SLOT_NUM = 28,
    IAT_NO_WEIGHT = 56,
    IAT_NO_DROP = 57,
    IAT_HIGHEST = 209,
};

// The whole vocabulary in ascending number order (161 names; two of them share 88).
const ItemAttributeName* ItemAttributeNames(int* count);

// The number of a name, compared without regard to letter case; -1 for an empty or unknown name.
int32_t AttributeTypeFromName(const char* name);
// The name of a number; empty for a number without a name, outside 0 to 209, and for 86 and 87
// (which convert only from name to number). 88 gives "IAT_CONSERSTONE_PREMIUM".
std::string AttributeNameFromType(int32_t number);
