#pragma once
// The layouts of the crime, class damage, guild price, trade, bank and fishing tables, described once as data, with
// their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& CrimeTableLayout();                     // "crime.bin", 12 bytes
const TableLayout& BlackPointTableLayout();                // "blackpoint.bin", 272 bytes
const TableLayout& PlayerClassDamageTableLayout();         // "playerclassdamage.bin", 36 bytes
const TableLayout& GuildSkillBuyMoneyTableLayout();        // "GuildSkillBuyMoney.bin", 16 bytes
const TableLayout& ItemTradeTableLayout();                 // "itemtrade.bin", 60 bytes
const TableLayout& ItemTradeMallTableLayout();             // "itemtrademall.bin", 96 bytes
const TableLayout& BankCostTableLayout();                  // "bankcost.bin", 8 bytes
const TableLayout& ItemFishingBaitTableLayout();           // "itemfishingbait.bin", 44 bytes
const TableLayout& ItemFishingRewardTableLayout();         // "itemfishingreward.bin", 16 bytes
const TableLayout& ItemFishingSpecialRewardTableLayout();  // "itemfishingspecialreward.bin", 32 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& TradeTableLayouts();

KAVEL_SCHEMA_CLASS(CCrimeRecordTable, CrimeTableLayout)
KAVEL_SCHEMA_CLASS(CBlackPointRecordTable, BlackPointTableLayout)
KAVEL_SCHEMA_CLASS(CPlayerClassDamageRecordTable, PlayerClassDamageTableLayout)
KAVEL_SCHEMA_CLASS(CGuildSkillBuyMoneyRecordTable, GuildSkillBuyMoneyTableLayout)
KAVEL_SCHEMA_CLASS(CItemTradeRecordTable, ItemTradeTableLayout)
KAVEL_SCHEMA_CLASS(CItemTradeMallRecordTable, ItemTradeMallTableLayout)
KAVEL_SCHEMA_CLASS(CBankCostRecordTable, BankCostTableLayout)
KAVEL_SCHEMA_CLASS(CItemFishingBaitRecordTable, ItemFishingBaitTableLayout)
KAVEL_SCHEMA_CLASS(CItemFishingRewardRecordTable, ItemFishingRewardTableLayout)
KAVEL_SCHEMA_CLASS(CItemFishingSpecialRewardRecordTable, ItemFishingSpecialRewardTableLayout)
