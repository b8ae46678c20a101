#include "Interface/InputDeviceClass.h"

#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DirectInput.h"
#include "platform/EditWindow.h"
#include "platform/Window.h"

#include <cstdio>
#include <vector>

InputDeviceClass::InputDeviceClass() {
    // Keys typed before any input is clicked go to the game.
    plat::SetKeyboardFocus(plat::MainWindow::Handle());
    int x = 0, y = 0;
    if (plat::MainWindow::GetCursorClientPos(x, y)) {
        m_MouseX = m_PrevMouseX = x;
        m_MouseY = m_PrevMouseY = y;
    }
}

InputDeviceClass::~InputDeviceClass() { Release(); }

void InputDeviceClass::UpdateCursorPos() {
    int x = 0, y = 0;
    if (!plat::MainWindow::GetCursorClientPos(x, y)) return;
    m_PrevMouseX = m_MouseX;
    m_PrevMouseY = m_MouseY;
    m_MouseX = x;
    m_MouseY = y;
}

bool InputDeviceClass::CreateDirectInput() {
    Release();
    m_directInput = plat::DirectInput::Create();
    return m_directInput != nullptr;
}

void InputDeviceClass::Release() {
    delete m_directInput;
    m_directInput = nullptr;
}

void InputDeviceClass::ReadRawKeys() {
    if (!m_directInput) return;
    std::vector<plat::RawKeyEvent> keys;
    if (m_directInput->ReadBufferedKeys(keys) == 0 || GetCVarValue(kDeveloperTraceVariable) == 0.0) return;
    for (const plat::RawKeyEvent& key : keys) {
        char text[64];
        if (key.secret) {
            // Keys of a password or code box never show, not even as key codes, nor how many there
            // were: the run's first down and first up only, which tell that the box has the keys.
            bool& traced = key.down ? m_secretDownTraced : m_secretUpTraced;
            if (traced) continue;
            traced = true;
            std::snprintf(text, sizeof text, "raw key *** %s\n", key.down ? "down" : "up");
        } else {
            m_secretDownTraced = m_secretUpTraced = false;
            std::snprintf(text, sizeof text, "raw key DIK 0x%02X %s\n", key.dik, key.down ? "down" : "up");
        }
        DeveloperTrace(text);
    }
}
