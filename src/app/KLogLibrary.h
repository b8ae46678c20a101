#pragma once
// The outside logging library "KLog.dll", loaded at start-up when present.
using KLogCreateFn = void* (*)(void* mainWindow);
using KLogLogFn = void (*)(const char* format, ...);
using KLogShowStatusFn = void (*)(int status);

extern void* g_hKLogLibrary;     // the loaded library, null when absent
extern void* g_pKLogger;         // the logger object from "CreateKLog"
extern KLogLogFn g_pfnKLogLog;   // its "Log" entry

// Loads the library and starts its logger; false (and nothing changed) when it is absent.
bool LoadKLogLibrary(void* mainWindow);

using KLogDestroyFn = void (*)(void* logger);
// Deletes the logger object (through the library's own "DestroyKLog", since the library allocated
// it) and frees the library. Nothing when the library is not loaded.
void UnloadKLogLibrary();
