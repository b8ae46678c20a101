#pragma once
// The game screen's second keyboard reading, beside the window messages: two buffered keyboard
// devices owned by the game frame. GameKeyboardClass reads the key events once per tick, keeps the
// Shift, Ctrl, Alt and arrow states and runs the hot keys of the game screen; KeyStateMapClass keeps
// a plain up/down map of all 256 keys with press times, read by keyboard movement.
#include "platform/DirectInput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// DirectInput key codes of the keys the game reads.
namespace dik {
constexpr uint8_t kEscape = 1, k1 = 2, k0 = 11, kTab = 15, kQ = 16, kW = 17, kE = 18, kR = 19, kU = 22, kI = 23,
                  kO = 24, kP = 25, kLCtrl = 29, kA = 30, kS = 31, kD = 32, kF = 33, kG = 34, kJ = 36, kK = 37,
                  kL = 38, kGrave = 41, kLShift = 42, kBackslash = 43, kZ = 44, kX = 45, kC = 46, kN = 49, kM = 50,
                  kRShift = 54, kLAlt = 56, kSpace = 57, kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63,
                  kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kNumLock = 69, kPad8 = 72, kPad4 = 75,
                  kPad6 = 77, kPad2 = 80, kF12 = 88, kRCtrl = 157, kRAlt = 184, kHome = 199, kUp = 200,
                  kPageUp = 201, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208, kPageDown = 209,
                  kInsert = 210, kDelete = 211;
}  // namespace dik

// Opens the device shared by both keyboards: releases old, creates it from the input device's
// interface, acquires. 0 on success, else a non-zero error.
int CreateKeyboardDevice(plat::DirectInput*& device);

class KeyStateMapClass {
public:
    KeyStateMapClass();
    ~KeyStateMapClass();
    KeyStateMapClass(const KeyStateMapClass&) = delete;
    KeyStateMapClass& operator=(const KeyStateMapClass&) = delete;

    int CreateDevice();
    // Every key up, press times -1.
    void Reset();
    void Release();
    // Reads up to 8 buffered events; false (after one re-acquire) when the read failed.
    bool Poll();

    bool HasDevice() const { return m_device != nullptr; }
    bool IsDown(uint8_t key) const { return (m_current[key] & 0x80) != 0; }
    uint8_t GetCurrent(uint8_t key) const { return m_current[key]; }
    uint8_t GetPrevious(uint8_t key) const { return m_previous[key]; }
    // Tick count of the last press; -1 while the key is up.
    int32_t GetPressTime(uint8_t key) const { return m_pressTime[key]; }

private:
    plat::DirectInput* m_device = nullptr;
    uint8_t m_current[256] = {};
    uint8_t m_previous[256] = {};
    int32_t m_pressTime[256];
};

class GameKeyboardClass {
public:
    // One hot key's condition flags.
    enum HotKeyNeeds : uint8_t {
        kNeedsNothing = 0,
        kAnyEdge = 1,       // pressed or released
        kNoFocus = 2,       // runs while a native edit window has the keyboard (function keys)
        kChatIdle = 4,      // the main chat input exists and is not active
        kInGame = 8,        // the player has entered the world
        kNotRoom124 = 16,   // refused, with the entry's text, in room 124
    };
    // One row of the hot-key table: the key, its conditions, the refusal text of room 124 and the
    // action (answers true when the rest of the tick's events must be dropped).
    struct HotKey {
        uint8_t key;
        uint8_t needs;
        int32_t room124Text;
        bool (*action)(GameKeyboardClass& keyboard, bool pressed);
    };

    GameKeyboardClass() = default;
    ~GameKeyboardClass();
    GameKeyboardClass(const GameKeyboardClass&) = delete;
    GameKeyboardClass& operator=(const GameKeyboardClass&) = delete;

    int CreateDevice();
    void Reset();
    void Release();
    bool HasDevice() const { return m_device != nullptr; }

    // The hot keys of one tick.
    void ProcessKeys();
    // Keyboard movement for this tick while key-control mode is on.
    void RunKeyboardMovement(float dt);
    // Whether a click attacks whatever it hits.
    bool IsForceAttack() const;
    // False when key-control mode is on and Ctrl is not held; else toggles the window.
    bool ToggleWindowUnlessKeyMode(int windowId);

    bool IsShiftHeld() const { return m_shift != 0; }
    bool IsCtrlHeld() const { return m_ctrl != 0; }
    bool IsAltHeld() const { return m_alt != 0; }
    bool IsLeftHeld() const { return m_left != 0; }
    bool IsRightHeld() const { return m_right != 0; }
    bool IsUpHeld() const { return m_up != 0; }
    bool IsDownHeld() const { return m_down != 0; }
    bool IsMinimapAdjustMode() const { return m_minimapAdjust != 0; }
    void SetMinimapAdjustMode(bool on) { m_minimapAdjust = on ? 1 : 0; }

    // The table ProcessKeys runs, for reading.
    static const HotKey* HotKeys(size_t& count);

private:
    // One event through the steps of the tick; false stops the tick.
    bool ProcessEvent(uint8_t key, bool pressed, bool focused);
    void StoreArrow(uint8_t key, bool pressed);

    plat::DirectInput* m_device = nullptr;
    // Events read and not yet handled (a tick was ended before them).
    std::vector<plat::RawKeyEvent> m_waiting;
    uint8_t m_shift = 0, m_ctrl = 0, m_alt = 0;
    uint8_t m_left = 0, m_right = 0, m_up = 0, m_down = 0;
    uint8_t m_minimapAdjust = 0;
};

// The game frame's keyboards (null outside the game screen).
GameKeyboardClass* GetGameKeyboard();
// True while the player holds the force-attack key in the game screen.
inline bool ForceAttackHeld() {
    const GameKeyboardClass* keyboard = GetGameKeyboard();
    return keyboard && keyboard->IsForceAttack();
}
KeyStateMapClass* GetKeyStateMap();
