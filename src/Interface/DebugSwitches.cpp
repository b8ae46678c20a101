/*
 * Defines the UI debug flag, which is off at program start.
 */
#include "Interface/DebugSwitches.h"

bool g_UIFileDebug = false;
