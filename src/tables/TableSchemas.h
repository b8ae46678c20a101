#pragma once
// The layouts of the table files read by this folder, and their schema classes. Each layout is
// described once; the schema reads, renders and names its records from it.
#include "tables/RecordTable.h"

const TableLayout& TextTableLayout();               // "text.bin", 776 bytes
const TableLayout& UITextTableLayout();             // "uitext.bin", 260 bytes
const TableLayout& ReservedDefTableLayout();        // "reserveddef.bin", 312 bytes
const TableLayout& RoomTableLayout();               // "room.bin", 372 bytes
const TableLayout& RegionTableLayout();             // "region.bin", 716 bytes
const TableLayout& RegionDefForSoundTableLayout();  // "regiondefforsound.bin", 304 bytes

// Every layout described here, for the tools and the layout checks.
const std::vector<const TableLayout*>& AllTableLayouts();
// The layout whose file name matches name (any case, with or without a folder), null when none.
const TableLayout* FindTableLayout(const std::string& name);

#define KAVEL_SCHEMA_CLASS(ClassName, LayoutFn)            \
    class ClassName : public CSchemaTable {                \
    public:                                                \
        ClassName() : CSchemaTable(LayoutFn()) {}          \
    };

KAVEL_SCHEMA_CLASS(CTextRecordTable, TextTableLayout)
KAVEL_SCHEMA_CLASS(CUITextRecordTable, UITextTableLayout)
KAVEL_SCHEMA_CLASS(CReservedDefRecordTable, ReservedDefTableLayout)
KAVEL_SCHEMA_CLASS(CRoomRecordTable, RoomTableLayout)
KAVEL_SCHEMA_CLASS(CRegionRecordTable, RegionTableLayout)
KAVEL_SCHEMA_CLASS(CRegionDefForSoundRecordTable, RegionDefForSoundTableLayout)
