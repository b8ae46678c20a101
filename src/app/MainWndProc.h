#pragma once
// The procedure of the client's main window: turns window messages into calls on the frame manager,
// keeps the mouse state, opens the chat input on Enter and swallows the system keys and commands
// the game does not want.
#include "platform/Window.h"

#include <cstdint>

intptr_t MainWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Posted by the outside logging library when it has a text for the main chat window.
constexpr uint32_t WM_KLOG_MESSAGE = 0x1401;

// Where the last mouse event was passed on (moves closer than 3 pixels to it are not).
void GetLastReportedMousePos(int& x, int& y);
// Back to the load state (tests, a new main window).
void ResetMainWndProcState();
