#pragma once
// The layouts of the entity template tables other than monsters (NPCs, portals, statues, siege, sounds, triggers,
// traps, doors), described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& NpcTableLayout();               // "npc.bin", 692 bytes
const TableLayout& PortalTableLayout();            // "portal.bin", 164 bytes
const TableLayout& StatueTableLayout();            // "statue.bin", 292 bytes
const TableLayout& SiegeNpcGuardTableLayout();     // "siegenpcguard.bin", 436 bytes
const TableLayout& CraftResourceTableLayout();     // "craftresource.bin", 376 bytes
const TableLayout& MagicBoxTableLayout();          // "magicbox.bin", 740 bytes
const TableLayout& EtcSoundTableLayout();          // "etcsound.bin", 192 bytes
const TableLayout& TriggerTableLayout();           // "trigger.bin", 312 bytes
const TableLayout& TrapTableLayout();              // "trap.bin", 212 bytes
const TableLayout& BillboardLodDataTableLayout();  // "billboardloddata.bin", 116 bytes
const TableLayout& SiegeWeaponTableLayout();       // "siegeweapon.bin", 224 bytes
const TableLayout& SiegeBuildingTableLayout();     // "siegebuilding.bin", 412 bytes
const TableLayout& MagicDoorTableLayout();         // "magicdoor.bin", 304 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& EntityTableLayouts();

KAVEL_SCHEMA_CLASS(CNpcRecordTable, NpcTableLayout)
KAVEL_SCHEMA_CLASS(CPortalRecordTable, PortalTableLayout)
KAVEL_SCHEMA_CLASS(CStatueRecordTable, StatueTableLayout)
KAVEL_SCHEMA_CLASS(CSiegeNpcGuardRecordTable, SiegeNpcGuardTableLayout)
KAVEL_SCHEMA_CLASS(CCraftResourceRecordTable, CraftResourceTableLayout)
KAVEL_SCHEMA_CLASS(CMagicBoxRecordTable, MagicBoxTableLayout)
KAVEL_SCHEMA_CLASS(CEtcSoundRecordTable, EtcSoundTableLayout)
KAVEL_SCHEMA_CLASS(CTriggerRecordTable, TriggerTableLayout)
KAVEL_SCHEMA_CLASS(CTrapRecordTable, TrapTableLayout)
KAVEL_SCHEMA_CLASS(CBillboardLodDataRecordTable, BillboardLodDataTableLayout)
KAVEL_SCHEMA_CLASS(CSiegeWeaponRecordTable, SiegeWeaponTableLayout)
KAVEL_SCHEMA_CLASS(CSiegeBuildingRecordTable, SiegeBuildingTableLayout)
KAVEL_SCHEMA_CLASS(CMagicDoorRecordTable, MagicDoorTableLayout)
