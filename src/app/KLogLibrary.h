#pragma once
// The outside logging library "KLog.dll": loaded at start-up when present, and loaded or unloaded
// again by the developers' "/console 1" and "/console 0". It is opened only from the executable's
// own folder (libKLog.so or KLog.so there), never from the loader's search path.
#include <string>

using KLogCreateFn = void* (*)(void* mainWindow);
using KLogLogFn = void (*)(const char* format, ...);
using KLogGetMsgFn = const char* (*)();
using KLogGetVarFn = const char* (*)(const char* name);
using KLogShowStatusFn = void (*)(int status);

// The logger object "CreateKLog" returns: the library's own class, deleted through its virtual
// destructor.
class IKLogger {
public:
    virtual ~IKLogger() = default;
};

extern void* g_hKLogLibrary;         // the loaded library, null when absent
extern IKLogger* g_pKLogger;         // the logger object from "CreateKLog"
extern KLogLogFn g_pfnKLogLog;       // its "Log" entry
extern KLogGetMsgFn g_pfnKLogGetMsg; // its "GetMsg" entry, whose texts the main window prints
extern KLogGetVarFn g_pfnKLogGetVar; // its "GetVar" entry

// The library's paths in the game (the executable's) folder, in the order they are tried.
std::string KLogLibraryPath(bool withPrefix);
// Loads the library (the handle kept over any earlier one), makes the logger once, takes "Log",
// "GetMsg" and "GetVar" and shows the library's status window (5). False when it is absent; a
// missing export skips its step.
bool LoadKLogLibrary(void* mainWindow);
// Hides the status window (0), deletes the logger, frees the library and forgets its entries.
// Nothing when the library is not loaded.
void UnloadKLogLibrary();
