#pragma once
// The layouts of the equipment item tables (weapons, armour, shields, accessories, costumes, sockets), described once
// as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& ItemWeaponTableLayout();     // "itemweapon.bin", 1976 bytes
const TableLayout& ItemArmorTableLayout();      // "itemarmor.bin", 1748 bytes
const TableLayout& ItemShieldTableLayout();     // "itemshield.bin", 1744 bytes
const TableLayout& ItemAccessoryTableLayout();  // "itemaccessory.bin", 620 bytes
const TableLayout& ItemCostumeTableLayout();    // "itemcostume.bin", 724 bytes
const TableLayout& ItemSocketTableLayout();     // "itemsocket.bin", 724 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& EquipItemTableLayouts();

KAVEL_SCHEMA_CLASS(CItemWeaponRecordTable, ItemWeaponTableLayout)
KAVEL_SCHEMA_CLASS(CItemArmorRecordTable, ItemArmorTableLayout)
KAVEL_SCHEMA_CLASS(CItemShieldRecordTable, ItemShieldTableLayout)
KAVEL_SCHEMA_CLASS(CItemAccessoryRecordTable, ItemAccessoryTableLayout)
KAVEL_SCHEMA_CLASS(CItemCostumeRecordTable, ItemCostumeTableLayout)
KAVEL_SCHEMA_CLASS(CItemSocketRecordTable, ItemSocketTableLayout)
