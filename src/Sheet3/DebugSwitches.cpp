/*
 * Defines the login window's debug flag, off unless other code sets it.
 */
#include "Sheet3/DebugSwitches.h"

bool g_LoginInfoDebug = false;
