/*
 * Holds the name lookups to their exact numbers: each row pairs a lookup with a name and the
 * number it must answer, and one loop runs them all. A name that does not match, such as an empty
 * or wrongly cased one, gets a fallback instead of an error: 0, or 0x80000000 from the two add-on
 * lookups. A separate test checks how siege building numbers fall into groups.
 */
#include "item/ItemNameTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The number is 64 bits wide so that 0x80000000 stays positive and one type serves all the
// lookups; the table name only labels a failure.
struct NameCase {
    const char* table;
    std::function<int64_t(std::string_view)> lookup;
    std::string name;
    int64_t expected;
};

TEST(ItemNameTables, NamesAnswerTheirNumbersAndUnknownNamesTheFallback) {
    const auto action = [](std::string_view n) { return int64_t(TriggerActionByName(n)); };
    const auto shape = [](std::string_view n) { return int64_t(TriggerShapeByName(n)); };
    const auto building = [](std::string_view n) { return int64_t(SiegeBuildingTypeByName(n)); };
    const auto addOn = [](std::string_view n) { return int64_t(AddOnBuildingTypeByName(n)); };
    const auto itemAddOn = [](std::string_view n) { return int64_t(ItemAddOnTypeByName(n)); };
    const auto pet = [](std::string_view n) { return int64_t(PetKindByName(n)); };
    // The siege points 1 to 20 run from 15 to 34, that is 14 plus the number, and 21 has no entry.
    // Names and numbers need not keep the same order: CASTLE_IN is 37 while CASTLE_OUT is 36.
    // Different names may also share a number, as both EMPL_3 guards do.
    const NameCase cases[] = {
        {"action", action, "SET_PLAYER_NEW_POS", 1},
        {"action", action, "GATE_CHAR_POS4", 6},
        {"action", action, "GATE_NEW_CHAR_POS_FOR_GIANT", 14},
        {"action", action, "SIEGE_BD_NPC_GEN_POS_1", 15},
        {"action", action, "SIEGE_BD_NPC_GEN_POS_20", 34},
        {"action", action, "SIEGE_BD_GM_POTALPOS", 35},
        {"action", action, "SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_IN", 37},
        {"action", action, "SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_OUT", 36},
        {"action", action, "SIEGE_BD_NPC_GEN_POS_21", 0},
        {"action", action, "", 0},
        {"shape", shape, "SPHERE", 1},
        {"shape", shape, "sphere", 0},
        {"shape", shape, "BOX_RECOGNIZE_DIRECTION", 4},
        {"shape", shape, "CAPTURE_NULL", 0},
        {"building", building, "BDT_CASTLE_DOOR10", 13},
        {"building", building, "BDT_ATT_CASTLE_BINDER", 2},
        {"building", building, "BDT_ADDON_BUILDING", 15},
        {"building", building, "", 0},
        {"add-on", addOn, "NULL_ADD_ON_TYPE", 0x80000000},
        {"add-on", addOn, "DEF_BLACKSMITH_3", 0x4000002},
        {"add-on", addOn, "DEF_MAGIC_GUARD_EMPL_1", 0x100000},
        {"add-on", addOn, "DEF_MAGIC_GUARD_EMPL_2", 0x100002},
        {"add-on", addOn, "DEF_MAGIC_GUARD_EMPL_3", 0x80002},
        {"add-on", addOn, "DEF_MELEE_GUARD_EMPL_3", 0x80002},
        {"add-on", addOn, "DEF_MELEE_GUARD_EMPL_2", 0x80001},
        {"add-on", addOn, "", 0x80000000},
        {"item add-on", itemAddOn, "DEF_MELEE_GUARD_EMPL_FOR_ITEM", 0x80000},
        {"item add-on", itemAddOn, "ATT_BIND_CENTER_FOR_ITEM", 0x40000000},
        {"item add-on", itemAddOn, "NULL_ADD_ON_TYPE_FOR_ITEM", 0x80000000},
        {"item add-on", itemAddOn, "", 0x80000000},
        {"pet", pet, "ITEM_PET_SPEED", 1},
        {"pet", pet, "ITEM_PET_CRITICAL_A", 15},
        {"pet", pet, "ITEM_PET_14TH", 25},
        {"pet", pet, "ITEM_PET_speed", 0},
        {"pet", pet, "", 0},
    };
    for (const NameCase& c : cases) EXPECT_EQ(c.lookup(c.name), c.expected) << c.table << " \"" << c.name << "\"";
}

// Checks both ends of the run 4 to 13, its neighbours 3 and 14, and 15 on its own; a number
// outside the groups answers 0, a negative one too.
TEST(ItemNameTables, SiegeBuildingGroups) {
    EXPECT_EQ(SiegeBuildingGroup(3), 1);
    EXPECT_EQ(SiegeBuildingGroup(4), 2);
    EXPECT_EQ(SiegeBuildingGroup(13), 2);
    EXPECT_EQ(SiegeBuildingGroup(15), 3);
    for (int other : {0, 1, 2, 14, 16, -1}) EXPECT_EQ(SiegeBuildingGroup(other), 0) << other;
}

}  // namespace
