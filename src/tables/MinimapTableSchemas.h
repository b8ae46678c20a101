#pragma once
// The layouts of the mini-map registration table, described once as data, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& MinimapRegistDetailTableLayout();  // "minimapregistdetail.bin", 72 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& MinimapTableLayouts();

KAVEL_SCHEMA_CLASS(CMinimapRegistDetailRecordTable, MinimapRegistDetailTableLayout)
