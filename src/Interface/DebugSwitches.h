#pragma once
// UI_FILE_DEBUG: the window manager writes each open window's name at its corner.
extern bool g_UIFileDebug;
