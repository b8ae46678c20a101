#pragma once
// The mouse state the window procedure keeps for the game: where the cursor is in client
// coordinates, where it was at the last button event and which buttons are down.
#include "app/base/Singleton.h"

class InputDeviceClass : public Singleton<InputDeviceClass> {
public:
    InputDeviceClass() = default;
    virtual ~InputDeviceClass() = default;

    int m_MouseX = 0;
    int m_MouseY = 0;
    int m_PrevMouseX = 0;
    int m_PrevMouseY = 0;
    bool m_LButton = false;
    bool m_MButton = false;
    bool m_RButton = false;

    void ClearButtons() { m_LButton = m_MButton = m_RButton = false; }

    // The mouse reaches the game through the main window's messages; the device interface exists
    // once the window does.
    bool CreateDirectInput();
    bool HasDirectInput() const { return m_directInput; }

private:
    bool m_directInput = false;
};
