/*
 * Converts names to numbers by scanning the shared table first and the name-only list second, so
 * the shared table wins for a name in both; the way back goes through ItemAttributeNameOf and does
 * not consult the name-only list.
 */
#include "tables/ItemAttributeNames.h"

#include "item/ItemAttributes.h"

#include <strings.h>

namespace {

// Names that convert to a number but are not the name of that number.
const ItemAttributeName kNameOnly[] = {
    {86, "IAT_EXP_BONUS_RATE"},
    {87, "IAT_COUNT_BONUS_VALUE"},
    {88, "IAT_SUBTYPE"},
};

}  // namespace

int32_t AttributeTypeFromName(const char* name) {
    if (!name || !*name) return -1;
    for (size_t i = 0; i < kItemAttributeNameCount; ++i)
        if (strcasecmp(kItemAttributeNames[i].name, name) == 0) return kItemAttributeNames[i].number;
    for (const ItemAttributeName& entry : kNameOnly)
        if (strcasecmp(entry.name, name) == 0) return entry.number;
    return -1;
}

std::string AttributeNameFromType(int32_t number) {
    const char* name = ItemAttributeNameOf(number);
    // A std::string must not be built from a null pointer, so a missing name becomes an empty
    // string.
    return name ? name : "";
}

int ItemAttributeVocabularySize() { return int(kItemAttributeNameCount + sizeof kNameOnly / sizeof kNameOnly[0]); }
