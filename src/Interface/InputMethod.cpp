/*
 * Keeps the window and the translator's code page from the last start call for readers.
 */
#include "Interface/InputMethod.h"

namespace {
InputMethodState g_state;
}

void StartInputMethod(plat::WindowHandle window) {
    g_state.window = window;
    g_state.codePage = plat::MainWindow::Translator().CodePage();
    g_state.started = true;
}

const InputMethodState& GetInputMethodState() { return g_state; }
