#pragma once
// The layouts of the composition, combination, set, upgrade, enchantment, recipe-list and spirit-weapon tables,
// described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& ItemComPlusRateTableLayout();         // "ItemComPlusRate.bin", 12 bytes
const TableLayout& ItemComGradeUpTableLayout();          // "ItemComGradeUp.bin", 8 bytes
const TableLayout& ItemComTableLayout();                 // "ItemCom.bin", 84 bytes
const TableLayout& ItemCombinationTableLayout();         // "itemcombination.bin", 40 bytes
const TableLayout& ItemSetTableLayout();                 // "itemset.bin", 188 bytes
const TableLayout& ItemSetAdvanceTableLayout();          // "itemsetadvance.bin", 620 bytes
const TableLayout& IUpgradeTableLayout();                // "iupgrade.bin", 40 bytes
const TableLayout& ItemOptionCombinationTableLayout();   // "itemoptioncombination.bin", 32 bytes
const TableLayout& ItemEnchantTableLayout();             // "itemenchant.bin", 180 bytes
const TableLayout& RecipeListTableLayout();              // "recipelist.bin", 176 bytes
const TableLayout& TranscendenceRacipeTableLayout();     // "transcendenceracipe.bin", 92 bytes
const TableLayout& ItemSpiritWeaponGrowthTableLayout();  // "ItemSpiritWeaponGrowth.bin", 20 bytes
const TableLayout& ItemWeaponTransitionTableLayout();    // "ItemWeaponTransition.bin", 24 bytes
const TableLayout& ItemWeaponEvolutionTableLayout();     // "ItemWeaponEvolution.bin", 24 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& CraftingTableLayouts();

KAVEL_SCHEMA_CLASS(CItemComPlusRateRecordTable, ItemComPlusRateTableLayout)
KAVEL_SCHEMA_CLASS(CItemComGradeUpRecordTable, ItemComGradeUpTableLayout)
KAVEL_SCHEMA_CLASS(CItemComRecordTable, ItemComTableLayout)
KAVEL_SCHEMA_CLASS(CItemCombinationRecordTable, ItemCombinationTableLayout)
KAVEL_SCHEMA_CLASS(CItemSetRecordTable, ItemSetTableLayout)
KAVEL_SCHEMA_CLASS(CItemSetAdvanceRecordTable, ItemSetAdvanceTableLayout)
KAVEL_SCHEMA_CLASS(CIUpgradeRecordTable, IUpgradeTableLayout)
KAVEL_SCHEMA_CLASS(CItemOptionCombinationRecordTable, ItemOptionCombinationTableLayout)
KAVEL_SCHEMA_CLASS(CItemEnchantRecordTable, ItemEnchantTableLayout)
KAVEL_SCHEMA_CLASS(CRecipeListRecordTable, RecipeListTableLayout)
KAVEL_SCHEMA_CLASS(CTranscendenceRacipeRecordTable, TranscendenceRacipeTableLayout)
KAVEL_SCHEMA_CLASS(CItemSpiritWeaponGrowthRecordTable, ItemSpiritWeaponGrowthTableLayout)
KAVEL_SCHEMA_CLASS(CItemWeaponTransitionRecordTable, ItemWeaponTransitionTableLayout)
KAVEL_SCHEMA_CLASS(CItemWeaponEvolutionRecordTable, ItemWeaponEvolutionTableLayout)
