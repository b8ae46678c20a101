#include "Interface/InputServices.h"

#include "Interface/InputDeviceClass.h"
#include "platform/Window.h"

PlayerCommandHandlerClass* gPlayerCommandHandler = nullptr;

PlayerCommandHandlerClass::PlayerCommandHandlerClass() { gPlayerCommandHandler = this; }

PlayerCommandHandlerClass::~PlayerCommandHandlerClass() {
    if (gPlayerCommandHandler == this) gPlayerCommandHandler = nullptr;
}

void KeyboardManagerClass::SetKeyDown(int key, bool down) {
    if (key >= 0 && key < 256) m_down[key] = down;
}

bool KeyboardManagerClass::IsKeyDown(int key) const { return key >= 0 && key < 256 && m_down[key]; }

void KeyboardManagerClass::ClearKeys() {
    for (bool& k : m_down) k = false;
}

bool InputDeviceClass::CreateDirectInput() {
    m_directInput = plat::MainWindow::Exists();
    return m_directInput;
}
