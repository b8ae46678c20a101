#pragma once
// The mouse state the window procedure keeps for the game: where the cursor is in client
// coordinates of the main window, where it was before and which buttons are held; and the raw
// keyboard interface the game frame's keyboards are made from.
#include "app/base/Singleton.h"

namespace plat { class DirectInput; }

class InputDeviceClass : public Singleton<InputDeviceClass> {
public:
    // Current and previous position: the cursor's, when the window can tell it.
    InputDeviceClass();
    virtual ~InputDeviceClass();

    int m_MouseX = 0;
    int m_MouseY = 0;
    int m_PrevMouseX = 0;
    int m_PrevMouseY = 0;
    bool m_LButton = false;
    bool m_RButton = false;

    void ResetButtons() { m_LButton = m_RButton = false; }
    // Once per tick: the previous position takes the current one and the current one the cursor's;
    // nothing changes when the cursor cannot be read.
    void UpdateCursorPos();

    // The raw keyboard interface; false when it cannot be made (no main window).
    bool CreateDirectInput();
    plat::DirectInput* GetDirectInput() const { return m_directInput; }
    void Release();
    // Once per tick: the raw keys since the last tick; with a developer trace level set each is
    // traced as "raw key DIK 0x.. down/up". Keys of a password or code box are not, not even
    // counted: of a run of them only the first down and the first up are traced, as "raw key ***".
    void ReadRawKeys();

private:
    plat::DirectInput* m_directInput = nullptr;
    // The secret run's first down and first up have been traced.
    bool m_secretDownTraced = false, m_secretUpTraced = false;
};
