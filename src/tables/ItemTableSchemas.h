#pragma once
// The layouts of the other item tables (potions, miscellaneous, scrolls, mounts, pets, boxes, charms, recipes, mall and
// starting items), described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& ItemPotionTableLayout();      // "itempotion.bin", 672 bytes
const TableLayout& ItemEtcTableLayout();         // "itemetc.bin", 680 bytes
const TableLayout& ItemEtcDetailsTableLayout();  // "itemetcdetails.bin", 504 bytes
const TableLayout& ItemOptionTableLayout();      // "itemoption.bin", 624 bytes
const TableLayout& ItemScrollTableLayout();      // "itemscroll.bin", 624 bytes
const TableLayout& ItemQuestTableLayout();       // "itemquest.bin", 660 bytes
const TableLayout& ItemSiegeTableLayout();       // "itemsiege.bin", 404 bytes
const TableLayout& ItemRidingTableLayout();      // "itemriding.bin", 636 bytes
const TableLayout& ItemResetTableLayout();       // "itemreset.bin", 684 bytes
const TableLayout& ItemPetTableLayout();         // "itempet.bin", 864 bytes
const TableLayout& ItemFishTableLayout();        // "itemfish.bin", 444 bytes
const TableLayout& ItemRandomBoxTableLayout();   // "itemrandombox.bin", 444 bytes
const TableLayout& ItemBuffScrollTableLayout();  // "itembuffscroll.bin", 604 bytes
const TableLayout& ItemCharmTableLayout();       // "itemcharm.bin", 696 bytes
const TableLayout& ItemRecipeTableLayout();      // "itemrecipe.bin", 684 bytes
const TableLayout& RewardItemTableLayout();      // "rewarditem.bin", 20 bytes
const TableLayout& ItemMallTableLayout();        // "itemmall.bin", 108 bytes
const TableLayout& BeginItemTableLayout();       // "beginitem.bin", 12 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& ItemTableLayouts();

KAVEL_SCHEMA_CLASS(CItemPotionRecordTable, ItemPotionTableLayout)
KAVEL_SCHEMA_CLASS(CItemEtcRecordTable, ItemEtcTableLayout)
KAVEL_SCHEMA_CLASS(CItemEtcDetailsRecordTable, ItemEtcDetailsTableLayout)
KAVEL_SCHEMA_CLASS(CItemOptionRecordTable, ItemOptionTableLayout)
KAVEL_SCHEMA_CLASS(CItemScrollRecordTable, ItemScrollTableLayout)
KAVEL_SCHEMA_CLASS(CItemQuestRecordTable, ItemQuestTableLayout)
KAVEL_SCHEMA_CLASS(CItemSiegeRecordTable, ItemSiegeTableLayout)
KAVEL_SCHEMA_CLASS(CItemRidingRecordTable, ItemRidingTableLayout)
KAVEL_SCHEMA_CLASS(CItemResetRecordTable, ItemResetTableLayout)
KAVEL_SCHEMA_CLASS(CItemPetRecordTable, ItemPetTableLayout)
KAVEL_SCHEMA_CLASS(CItemFishRecordTable, ItemFishTableLayout)
KAVEL_SCHEMA_CLASS(CItemRandomBoxRecordTable, ItemRandomBoxTableLayout)
KAVEL_SCHEMA_CLASS(CItemBuffScrollRecordTable, ItemBuffScrollTableLayout)
KAVEL_SCHEMA_CLASS(CItemCharmRecordTable, ItemCharmTableLayout)
KAVEL_SCHEMA_CLASS(CItemRecipeRecordTable, ItemRecipeTableLayout)
KAVEL_SCHEMA_CLASS(CRewardItemRecordTable, RewardItemTableLayout)
KAVEL_SCHEMA_CLASS(CItemMallRecordTable, ItemMallTableLayout)
KAVEL_SCHEMA_CLASS(CBeginItemRecordTable, BeginItemTableLayout)
