#pragma once
// The input-method support of the main window: the keyboard layout (its character code page) and
// the window compositions belong to.
#include "platform/Window.h"

struct InputMethodState {
    plat::WindowHandle window = nullptr;
    int codePage = 0;
    bool started = false;
};

// Takes the keyboard layout of the thread and the window; called when the main window is created.
void StartInputMethod(plat::WindowHandle window);
const InputMethodState& GetInputMethodState();
