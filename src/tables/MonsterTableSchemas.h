#pragma once
// The layouts of the monster tables, described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& MonsterTableLayout();                // "monster.bin", 800 bytes
const TableLayout& IndunMonsterTableLayout();           // "indunmonster.bin", 800 bytes
const TableLayout& MonsterWorldHonorDropTableLayout();  // "monsterworldhonordrop.bin", 128 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& MonsterTableLayouts();

KAVEL_SCHEMA_CLASS(CMonsterRecordTable, MonsterTableLayout)
KAVEL_SCHEMA_CLASS(CIndunMonsterRecordTable, IndunMonsterTableLayout)
KAVEL_SCHEMA_CLASS(CMonsterWorldHonorDropRecordTable, MonsterWorldHonorDropTableLayout)
