#pragma once
// The layouts of the instance-dungeon, arena and entity template tables, described once as data.
#include "tables/TableSchemas.h"

const TableLayout& IndunMapTableLayout();      // "indunmap.bin", 168 bytes
const TableLayout& IndunInfoTableLayout();     // "induninfo.bin", 200 bytes
const TableLayout& IndunElementTableLayout();  // "indunelement.bin", 32 bytes
const TableLayout& IndunRewardTableLayout();   // "indunreward.bin", 168 bytes
const TableLayout& IndunStageTableLayout();    // "indunstage.bin", 40 bytes
const TableLayout& IndunDiceTableLayout();     // "IndunDice.bin", 184 bytes

const TableLayout& PvPArenaOptionTableLayout();         // "PVPArenaOption.bin", 32 bytes
const TableLayout& PvPArenaRewardTableLayout();         // "PVPArenaReward.bin", 36 bytes
const TableLayout& PvPArenaZoneTableLayout();           // "PVPArenaZone.bin", 32 bytes
const TableLayout& PvPArenaSkillTableLayout();          // "PVPArenaSkill.bin", 96 bytes
const TableLayout& PvPArenaSchedulePowerTableLayout();  // "PVPArenaSchedulePower.bin", 88 bytes
const TableLayout& PvPArenaMonsterInfoTableLayout();    // "PVPArenaMonsterInfo.bin", 24 bytes

const TableLayout& EtcEntityTableLayout();       // "etc.bin", 348 bytes
const TableLayout& PlayerEntityTableLayout();    // "player.bin", 732 bytes (sub-records apart)
const TableLayout& PetAsItemTableLayout();       // "petasitem.bin", 224 bytes
const TableLayout& VehicleAsItemTableLayout();   // "vehicleasitem.bin", 220 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& WorldTableLayouts();

KAVEL_SCHEMA_CLASS(CIndunMapRecordTable, IndunMapTableLayout)
KAVEL_SCHEMA_CLASS(CIndunInfoRecordTable, IndunInfoTableLayout)
KAVEL_SCHEMA_CLASS(CIndunElementRecordTable, IndunElementTableLayout)
KAVEL_SCHEMA_CLASS(CIndunRewardRecordTable, IndunRewardTableLayout)
KAVEL_SCHEMA_CLASS(CIndunStageRecordTable, IndunStageTableLayout)
KAVEL_SCHEMA_CLASS(CIndunDiceRecordTable, IndunDiceTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaOptionRecordTable, PvPArenaOptionTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaRewardRecordTable, PvPArenaRewardTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaZoneRecordTable, PvPArenaZoneTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaSkillRecordTable, PvPArenaSkillTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaSchedulePowerRecordTable, PvPArenaSchedulePowerTableLayout)
KAVEL_SCHEMA_CLASS(CPvPArenaMonsterInfoRecordTable, PvPArenaMonsterInfoTableLayout)
KAVEL_SCHEMA_CLASS(CEtcEntityRecordTable, EtcEntityTableLayout)
KAVEL_SCHEMA_CLASS(CPetAsItemRecordTable, PetAsItemTableLayout)
KAVEL_SCHEMA_CLASS(CVehicleAsItemRecordTable, VehicleAsItemTableLayout)
