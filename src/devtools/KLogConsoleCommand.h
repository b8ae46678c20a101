#pragma once
// The developer console command that loads the outside logging library "KLog.dll" and takes its
// "GetMsg" entry, whose texts the main window prints into the main chat window.
using KLogGetMsgFn = const char* (*)();

extern KLogGetMsgFn g_pfnKLogGetMsg;  // null until the command ran

// Loads the library (when start-up did not) and takes "GetMsg"; false when either is missing.
bool LoadKLogConsoleCommand();
