#pragma once
// Input and control services the application object creates at start-up: the player's command
// handler, the keyboard, the input-method manager, the mouse handler and the user-control manager.
#include "EntityObject/MouseHandler.h"
#include "Interface/UIIMEManager.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <cstdint>

// Turns cursor movement into camera rotation while the camera is in mouse-look, turns the camera
// by fixed steps for the camera-turn keys, and holds the cursor still while it rotates.
class PlayerCommandHandlerClass : public Singleton<PlayerCommandHandlerClass> {
public:
    static constexpr float kStepScale = 0.25f;
    static constexpr float kPitchRate = 0.0065f;
    static constexpr float kYawRate = 0.015f;
    static constexpr float kLowestPitch = 0.7f;
    static constexpr float kHighestPitch = 2.2f;

    PlayerCommandHandlerClass();
    virtual ~PlayerCommandHandlerClass();
    // Input is read through the window messages; nothing to prepare.
    virtual void InitInput() {}

    void Pitch(int delta);
    void Yaw(int delta);
    // Once per frame, first in the interface's frame step.
    void Update();
    // Mouse-look this frame: the camera's flag with the right button, or with the left one in
    // keyboard movement mode.
    static bool IsMouseLookActive();

    float GetYawStep() const { return m_yawStep; }
    float GetPitchStep() const { return m_pitchStep; }
    int GetAnchorX() const { return m_anchorX; }
    int GetAnchorY() const { return m_anchorY; }
    bool IsEnabled() const { return m_enabled == 1; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }

private:
    float m_yawStep = 0.0f;
    float m_pitchStep = 0.0f;
    int m_anchorX = 0, m_anchorY = 0;
    int m_enabled = 1;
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

// Walks the local player with the keyboard instead of ground clicks while its keyboard mode is on
// (a developer command switches it): reads the game frame's key-state map every frame, turns the
// camera with A and D and sends the character a short move target ahead of it.
class CUserCtrlManager : public Singleton<CUserCtrlManager> {
public:
    static constexpr float kTurnRate = 1.5707963f * 0.6f;  // radians a second
    static constexpr float kLookAhead = 1.5f;

    CUserCtrlManager() = default;
    virtual ~CUserCtrlManager() = default;

    // The per-frame step with the frame's seconds.
    void Update(float dt);

    // A move target was sent this frame.
    bool moving = false;
    // Seconds the movement keys have been held without a stop.
    float pressTime = 0.0f;
    // Sum of the look-ahead offsets of the current press.
    Vector3 carriedOffset;
    // The carried offset is added to the next look-ahead once.
    bool foldOffset = false;
    bool controlHeld = false;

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

// Whether the keyboard walks the local player (the mode above; false before the manager is made).
bool KeyboardControlOn();
