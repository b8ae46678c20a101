/*
 * Defines one global debug flag, false at program start.
 */
#include "item/DebugSwitches.h"

bool g_ItemInfoDebug = false;
