#pragma once
// Entry of the client process: the program's main hands its arguments here.
#include "platform/Window.h"

#include <string>

int WinMain(int argc, char** argv);
// WinMain's result when the login address of the command line or the settings is refused.
inline constexpr int kExitLoginAddressRefused = 2;

extern void* g_hInstance;
extern plat::WindowHandle g_hMainWnd;

// Registers the main window with the title as its class and caption and creates it with a client
// area of exactly width x height, not yet shown. Null when it cannot be created.
plat::WindowHandle CreateMainWindow(void* instance, const char* title, int width, int height);

// Starts the outside error reporter ("Error.exe" in the data root) with the error text as its
// command line, without waiting for it.
void LaunchErrorReporter(const std::string& fullDescription);

// Translators' mode: asks whether to continue when the work folder exists below the current folder.
void ApplyTranslatorsMode(const std::string& currentFolder);
