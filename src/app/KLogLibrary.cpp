#include "app/KLogLibrary.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

void* g_hKLogLibrary = nullptr;
IKLogger* g_pKLogger = nullptr;
KLogLogFn g_pfnKLogLog = nullptr;
KLogGetMsgFn g_pfnKLogGetMsg = nullptr;
KLogGetVarFn g_pfnKLogGetVar = nullptr;

namespace {

void ShowStatus(int status) {
    if (auto show = reinterpret_cast<KLogShowStatusFn>(plat::FindSymbol(g_hKLogLibrary, "LogShowStatus"))) show(status);
}

}  // namespace

std::string KLogLibraryPath(bool withPrefix) {
    return plat::GameFolder() + (withPrefix ? "/libKLog.so" : "/KLog.so");
}

bool LoadKLogLibrary(void* mainWindow) {
    void* library = plat::LoadSharedLibraryFile(KLogLibraryPath(true));
    if (!library) library = plat::LoadSharedLibraryFile(KLogLibraryPath(false));
    if (!library) return false;
    // A second load holds one more reference to the same library; the handle is the same.
    g_hKLogLibrary = library;
    if (auto create = reinterpret_cast<KLogCreateFn>(plat::FindSymbol(library, "CreateKLog")); create && !g_pKLogger)
        g_pKLogger = static_cast<IKLogger*>(create(mainWindow));
    g_pfnKLogLog = reinterpret_cast<KLogLogFn>(plat::FindSymbol(library, "Log"));
    g_pfnKLogGetMsg = reinterpret_cast<KLogGetMsgFn>(plat::FindSymbol(library, "GetMsg"));
    g_pfnKLogGetVar = reinterpret_cast<KLogGetVarFn>(plat::FindSymbol(library, "GetVar"));
    ShowStatus(5);
    return true;
}

// The logger object comes from the library, whose copy of the interface's type information is its
// own: the sanitizer's dynamic-type check cannot match the two across modules.
__attribute__((no_sanitize("vptr"))) void UnloadKLogLibrary() {
    if (!g_hKLogLibrary) return;
    ShowStatus(0);
    delete g_pKLogger;
    g_pKLogger = nullptr;
    plat::FreeSharedLibrary(g_hKLogLibrary);
    g_hKLogLibrary = nullptr;
    g_pfnKLogLog = nullptr;
    g_pfnKLogGetMsg = nullptr;
}
