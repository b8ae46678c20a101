#pragma once
// Names that the record tables give in text columns, turned into the numbers the game code uses.
// Each lookup compares the whole name, case-sensitive, with its rows in order; a name matching no
// row answers the table's fallback.
#include <cstdint>
#include <string_view>

int TriggerActionByName(std::string_view name);     // trigger templates; 0 when unknown
int TriggerShapeByName(std::string_view name);      // trigger templates; 0 when unknown
int SiegeBuildingTypeByName(std::string_view name); // siege building templates; 0 when unknown
// 1 castle centre (3), 2 castle doors (4 to 13), 3 add-on building (15), else 0.
int SiegeBuildingGroup(int type);
// One bit per kind, plus level - 1 for the three-level kinds; 0x80000000 when unknown.
uint32_t AddOnBuildingTypeByName(std::string_view name);
// The add-on building kinds of siege items; 0x80000000 when unknown.
uint32_t ItemAddOnTypeByName(std::string_view name);
int PetKindByName(std::string_view name);  // pet templates; 0 when unknown
