/*
 * Turns names into numbers through tables that are each built on the first call that needs them,
 * kept as function-local statics and only read afterwards. The ByName functions at the end pick a
 * table and its fallback and leave the search to Lookup. Runs of numbered names come from
 * AddNumbered, so their values follow from the start number and count given there.
 * SiegeBuildingGroup works on the numbers that SiegeBuildingTypes hands out, so the two have to
 * change together.
 */
#include "item/ItemNameTables.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Pairs a table text with its number. Number is int or uint32_t; the unsigned form is for bit
// values such as 0x80000000, which do not fit a positive 32-bit int.
template <typename Number>
struct NameRow {
    std::string name;
    Number number;
};

// Walks the rows from the front and stops at the first match, so of two rows with the same name
// the later one would never be found.
template <typename Number>
Number Lookup(const std::vector<NameRow<Number>>& rows, std::string_view name, Number fallback) {
    for (const NameRow<Number>& row : rows)
        if (row.name == name) return row.number;
    return fallback;
}

// "<prefix>1" .. "<prefix><count>" numbered from first.
template <typename Number>
void AddNumbered(std::vector<NameRow<Number>>& rows, const char* prefix, int count, Number first) {
    // The suffix counts from 1 while the number counts from first: "GATE_CHAR_POS" with count 4
    // and first 3 gives GATE_CHAR_POS1 = 3 up to GATE_CHAR_POS4 = 6.
    for (int i = 0; i < count; ++i) rows.push_back({prefix + std::to_string(i + 1), Number(first + Number(i))});
}

const std::vector<NameRow<int>>& TriggerActions() {
    static const std::vector<NameRow<int>> rows = [] {
        std::vector<NameRow<int>> r = {{"SET_PLAYER_NEW_POS", 1}, {"CREATE_EFFECT", 2}};
        AddNumbered(r, "GATE_CHAR_POS", 4, 3);
        r.insert(r.end(), {{"GATE_SEL_CHAR_POS", 7},
                           {"GATE_NEW_CHAR_POS_FOR_HUMAN", 8},
                           {"GATE_NEW_CHAR_POS_FOR_ELF", 9},
                           {"GATE_NEW_CHAR_POS_FOR_HALFELF", 10},
                           {"GATE_NEW_CHAR_POS_FOR_DAN", 11},
                           {"GATE_NEW_CHAR_POS_FOR_DEKAN", 12},
                           {"GATE_NEW_CHAR_POS_FOR_DARKELF", 13},
                           {"GATE_NEW_CHAR_POS_FOR_GIANT", 14}});
        // These twenty names take 15 to 34, right up to the 35 of the next row, so a larger count
        // would run into numbers already in use.
        AddNumbered(r, "SIEGE_BD_NPC_GEN_POS_", 20, 15);
        r.insert(r.end(), {{"SIEGE_BD_GM_POTALPOS", 35},
                           {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_IN", 37},
                           {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_OUT", 36}});
        return r;
    }();
    return rows;
}

const std::vector<NameRow<int>>& TriggerShapes() {
    // CAPTURE_NULL has the same 0 that an unknown name gets, so a caller cannot tell the two apart
    // from the answer.
    static const std::vector<NameRow<int>> rows = {{"SPHERE", 1},
                                                   {"SPHERE_RECOGNIZE_DIRECTION", 3},
                                                   {"BOX", 2},
                                                   {"BOX_RECOGNIZE_DIRECTION", 4},
                                                   {"CAPTURE_NULL", 0}};
    return rows;
}

const std::vector<NameRow<int>>& SiegeBuildingTypes() {
    static const std::vector<NameRow<int>> rows = [] {
        std::vector<NameRow<int>> r = {{"BDT_CASTLE_BINDER", 1}, {"BDT_CASTLE_CENTER", 3}};
        // Doors 1 to 10 become 4 to 13, the range SiegeBuildingGroup tests for its group 2.
        AddNumbered(r, "BDT_CASTLE_DOOR", 10, 4);
        r.insert(r.end(), {{"BDT_SUBBD_BINDER", 14},
                           {"BDT_ATT_CASTLE_BINDER", 2},
                           {"BDT_ADDON_BUILDING", 15},
                           {"BDT_NULL_BUILDING_TYPE", 0}});
        return r;
    }();
    return rows;
}

const std::vector<NameRow<uint32_t>>& AddOnBuildingTypes() {
    static const std::vector<NameRow<uint32_t>> rows = [] {
        std::vector<NameRow<uint32_t>> r = {{"NULL_ADD_ON_TYPE", 0x80000000u},
                                            {"ATT_BIND_CENTER", 0x40000000u},
                                            {"ATT_RESEARCH", 0x20000000u},
                                            {"ATT_SUPPLY_DEPOT", 0x10000000u},
                                            {"ATT_WEAPON_DEPOT", 0x8000000u}};
        // Each number here is the value of level 1, and the level is added in the low bits:
        // DEF_FARM_3 becomes 0x2000002. The smallest base is 0x80000, so levels 1 to 3 never reach
        // a kind bit.
        const std::array<std::pair<const char*, uint32_t>, 8> leveled = {{{"DEF_BLACKSMITH_", 0x4000000u},
                                                                          {"DEF_FARM_", 0x2000000u},
                                                                          {"DEF_GROCERY_SHOP_", 0x1000000u},
                                                                          {"DEF_GUARD_TOWER_", 0x800000u},
                                                                          {"DEF_LABORATORY_", 0x400000u},
                                                                          {"DEF_LONG_GUARD_EMPL_", 0x200000u},
                                                                          {"DEF_MAGIC_GUARD_EMPL_", 0x100000u},
                                                                          {"DEF_MELEE_GUARD_EMPL_", 0x80000u}}};
        for (const auto& [prefix, bit] : leveled) {
            const std::string base = prefix;
            if (base == "DEF_MAGIC_GUARD_EMPL_") {
                // The stored siege data carries these numbers: level 2 answers level 3's number and
                // level 3 answers the melee guard's level 3.
                r.insert(r.end(), {{base + "1", bit}, {base + "2", bit + 2}, {base + "3", 0x80002u}});
                // The three rows of this prefix are already in place, so the regular numbering
                // below must not add them again.
                continue;
            }
            AddNumbered(r, prefix, 3, bit);
        }
        return r;
    }();
    return rows;
}

// The kind bits are those of AddOnBuildingTypes but carry no level: DEF_FARM_FOR_ITEM is
// 0x2000000, the same number as DEF_FARM_1.
const std::vector<NameRow<uint32_t>>& ItemAddOnTypes() {
    static const std::vector<NameRow<uint32_t>> rows = {{"ATT_BIND_CENTER_FOR_ITEM", 0x40000000u},
                                                        {"ATT_RESEARCH_FOR_ITEM", 0x20000000u},
                                                        {"ATT_SUPPLY_DEPOT_FOR_ITEM", 0x10000000u},
                                                        {"ATT_WEAPON_DEPOT_FOR_ITEM", 0x8000000u},
                                                        {"DEF_BLACKSMITH_FOR_ITEM", 0x4000000u},
                                                        {"DEF_FARM_FOR_ITEM", 0x2000000u},
                                                        {"DEF_GROCERY_SHOP_FOR_ITEM", 0x1000000u},
                                                        {"DEF_GUARD_TOWER_FOR_ITEM", 0x800000u},
                                                        {"DEF_LABORATORY_FOR_ITEM", 0x400000u},
                                                        {"DEF_LONG_GUARD_EMPL_FOR_ITEM", 0x200000u},
                                                        {"DEF_MAGIC_GUARD_EMPL_FOR_ITEM", 0x100000u},
                                                        {"DEF_MELEE_GUARD_EMPL_FOR_ITEM", 0x80000u},
                                                        {"NULL_ADD_ON_TYPE_FOR_ITEM", 0x80000000u}};
    return rows;
}

const std::vector<NameRow<int>>& PetKinds() {
    static const std::vector<NameRow<int>> rows = [] {
        const char* names[] = {"SPEED",      "STRENTH",    "TELEPORT",  "LOOT",      "CRITICAL",   "DAMAGE",
                               "ATTACK",     "HEALING",    "STAT",      "DRAGON",    "FAIRY",      "UNICORN",
                               "LION",       "FOX",        "CRITICAL_A", "FAIRY_A",  "STRENTH_A",  "ATTACK_A",
                               "DAMAGE_A",   "PIXIE",      "SILVA_A",   "SILVA_B",   "SILVA_C",    "SILVA_D",
                               "14TH"};
        std::vector<NameRow<int>> r;
        int kind = 1;
        // The number is the place in the list counted from 1: ITEM_PET_SPEED is 1,
        // ITEM_PET_CRITICAL_A 15 and ITEM_PET_14TH 25. A name put anywhere but at the end shifts
        // the numbers of all names after it.
        for (const char* name : names) r.push_back({std::string("ITEM_PET_") + name, kind++});
        return r;
    }();
    return rows;
}

}  // namespace

int TriggerActionByName(std::string_view name) { return Lookup(TriggerActions(), name, 0); }
int TriggerShapeByName(std::string_view name) { return Lookup(TriggerShapes(), name, 0); }
int SiegeBuildingTypeByName(std::string_view name) { return Lookup(SiegeBuildingTypes(), name, 0); }

int SiegeBuildingGroup(int type) {
    if (type == 3) return 1;
    if (type >= 4 && type <= 13) return 2;
    if (type == 15) return 3;
    // Types 1, 2 and 14, the binders, end here together with 0 and any number outside the table.
    return 0;
}

// The fallback is also the number of the NULL_ADD_ON_TYPE row, so an unknown name reads as no
// add-on building.
uint32_t AddOnBuildingTypeByName(std::string_view name) { return Lookup(AddOnBuildingTypes(), name, 0x80000000u); }
uint32_t ItemAddOnTypeByName(std::string_view name) { return Lookup(ItemAddOnTypes(), name, 0x80000000u); }
int PetKindByName(std::string_view name) { return Lookup(PetKinds(), name, 0); }
