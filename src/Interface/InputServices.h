#pragma once
// Input and control services the application object creates at start-up: the player's command
// handler, the keyboard, the input-method manager, the mouse handler and the user-control manager.
#include "Interface/MouseHandler.h"
#include "Interface/UIIMEManager.h"
#include "app/base/Singleton.h"

#include <cstdint>

class PlayerCommandHandlerClass : public Singleton<PlayerCommandHandlerClass> {
public:
    PlayerCommandHandlerClass();
    virtual ~PlayerCommandHandlerClass();
    // Input is read through the window messages; nothing to prepare.
    virtual void InitInput() {}
};
extern PlayerCommandHandlerClass* gPlayerCommandHandler;

// Key numbers of the keys that are no printable character.
enum KeyNumber : int {
    K_TAB = 9, K_ENTER = 13, K_ESCAPE = 27, K_SPACE = 32, K_BACKSPACE = 127,
    K_UPARROW = 128, K_DOWNARROW = 129, K_LEFTARROW = 130, K_RIGHTARROW = 131,
    K_ALT = 132, K_CTRL = 133, K_SHIFT = 134, K_F1 = 135, K_F12 = 146,
    K_INS = 147, K_DEL = 148, K_PGDN = 149, K_PGUP = 150, K_HOME = 151, K_END = 152,
    K_MOUSE1 = 200, K_MOUSE2 = 201, K_MOUSE3 = 202, K_JOY1 = 203, K_JOY4 = 206,
    K_NUMLOCK = 207, K_CAPS = 208, K_AUX3 = 209, K_AUX32 = 238, K_MWHEELUP = 239, K_MWHEELDOWN = 240,
    K_PAUSE = 255, K_SEMICOLON = 59,
};

// Turns the scan code of a key message into the system's key number.
class KeyboardManagerClass : public Singleton<KeyboardManagerClass> {
public:
    KeyboardManagerClass() = default;
    virtual ~KeyboardManagerClass() = default;
    // Bits 16-23 of the message's lParam; 0 for scan codes above 127 and for keys without a number.
    // The extended bit is ignored: grey keys give the numbers of their keypad twins.
    static int ScanCodeToKey(intptr_t lParam);
};

class CUserCtrlManager : public Singleton<CUserCtrlManager> {
public:
    CUserCtrlManager() = default;
    virtual ~CUserCtrlManager() = default;

    // Keyboard movement on; then the left button turns the camera too.
    bool keyboardControl = false;
    // A left click acts on the world; a right click acts on what it was pressed on.
    bool leftClickOption = true;
    bool rightClickOption = true;
    // Under keyboard control: a click on bare ground moves the player.
    bool groundClickOption = true;
    // Cleared when the right button turns the camera.
    bool turnFlag = false;
};
