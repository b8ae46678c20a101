#include "tables/DebugSwitches.h"

bool g_GameTextDebug = false;
