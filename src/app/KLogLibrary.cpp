#include "app/KLogLibrary.h"

#include "platform/Process.h"

void* g_hKLogLibrary = nullptr;
void* g_pKLogger = nullptr;
KLogLogFn g_pfnKLogLog = nullptr;

bool LoadKLogLibrary(void* mainWindow) {
    void* library = plat::LoadSharedLibrary("KLog.dll");
    if (!library) return false;
    g_hKLogLibrary = library;
    if (auto create = reinterpret_cast<KLogCreateFn>(plat::FindSymbol(library, "CreateKLog")); create && !g_pKLogger)
        g_pKLogger = create(mainWindow);
    g_pfnKLogLog = reinterpret_cast<KLogLogFn>(plat::FindSymbol(library, "Log"));
    if (auto show = reinterpret_cast<KLogShowStatusFn>(plat::FindSymbol(library, "LogShowStatus"))) show(5);
    return true;
}

void UnloadKLogLibrary() {
    if (!g_hKLogLibrary) return;
    if (g_pKLogger) {
        if (auto destroy = reinterpret_cast<KLogDestroyFn>(plat::FindSymbol(g_hKLogLibrary, "DestroyKLog")))
            destroy(g_pKLogger);
        g_pKLogger = nullptr;
    }
    g_pfnKLogLog = nullptr;
    plat::FreeSharedLibrary(g_hKLogLibrary);
    g_hKLogLibrary = nullptr;
}
