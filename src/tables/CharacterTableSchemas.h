#pragma once
// The layouts of the character, achievement, title and event tables, described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& StatExchangeTableLayout();     // "statexchange.bin", 88 bytes
const TableLayout& InitCreateTableLayout();       // "initcreate.bin", 20 bytes
const TableLayout& InitOptionTableLayout();       // "initoption.bin", 648 bytes
const TableLayout& InitLimitStatusTableLayout();  // "initlimitstatus.bin", 20 bytes
const TableLayout& InitItemTableLayout();         // "inititem.bin", 28 bytes
const TableLayout& AchieveTableLayout();          // "achieve.bin", 208 bytes
const TableLayout& SpecialTitleTableLayout();     // "SpecialTitle.bin", 64 bytes
const TableLayout& ConquerorLevelTableLayout();   // "ConquerorLevel.bin", 36 bytes
const TableLayout& AttendanceTableLayout();       // "attendance.bin", 116 bytes
const TableLayout& LuckyNumberTableLayout();      // "luckynumber.bin", 188 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& CharacterTableLayouts();

KAVEL_SCHEMA_CLASS(CStatExchangeRecordTable, StatExchangeTableLayout)
KAVEL_SCHEMA_CLASS(CInitCreateRecordTable, InitCreateTableLayout)
KAVEL_SCHEMA_CLASS(CInitOptionRecordTable, InitOptionTableLayout)
KAVEL_SCHEMA_CLASS(CInitLimitStatusRecordTable, InitLimitStatusTableLayout)
KAVEL_SCHEMA_CLASS(CInitItemRecordTable, InitItemTableLayout)
KAVEL_SCHEMA_CLASS(CAchieveRecordTable, AchieveTableLayout)
KAVEL_SCHEMA_CLASS(CSpecialTitleRecordTable, SpecialTitleTableLayout)
KAVEL_SCHEMA_CLASS(CConquerorLevelRecordTable, ConquerorLevelTableLayout)
KAVEL_SCHEMA_CLASS(CAttendanceRecordTable, AttendanceTableLayout)
KAVEL_SCHEMA_CLASS(CLuckyNumberRecordTable, LuckyNumberTableLayout)
