#pragma once
// ITEM_INFO_DEBUG: the item information box adds internal values and file names.
extern bool g_ItemInfoDebug;
