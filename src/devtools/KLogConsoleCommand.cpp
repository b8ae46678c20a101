/*
 * Loads the logging library once, keeps its handle in the shared g_hKLogLibrary and looks "GetMsg"
 * up again on later calls.
 */
#include "devtools/KLogConsoleCommand.h"

#include "app/KLogLibrary.h"
#include "platform/Process.h"

KLogGetMsgFn g_pfnKLogGetMsg = nullptr;

bool LoadKLogConsoleCommand() {
    if (!g_hKLogLibrary) g_hKLogLibrary = plat::LoadSharedLibrary("KLog.dll");
    if (!g_hKLogLibrary) return false;
    g_pfnKLogGetMsg = reinterpret_cast<KLogGetMsgFn>(plat::FindSymbol(g_hKLogLibrary, "GetMsg"));
    return g_pfnKLogGetMsg != nullptr;
}
