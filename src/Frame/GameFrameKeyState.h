#pragma once
// The game frame's keyboard state: the key tables read from the keyboard device each frame and the
// frame's key flags (the first says the chat input may open on Enter).
#include <array>
#include <cstdint>

struct GameFrameKeyState {
    std::array<uint8_t, 256> keys{};
    std::array<uint8_t, 256> previousKeys{};
    std::array<bool, 8> keyFlags{};

    void ClearDeviceState() {
        keys.fill(0);
        previousKeys.fill(0);
    }
    void ClearKeyFlags() { keyFlags.fill(false); }
    bool FirstKeyFlag() const { return keyFlags[0]; }
};

extern GameFrameKeyState g_GameFrameKeyState;

// True while the client is in the game world: set when the game frame enters the world, cleared
// when the game frame is torn down.
extern bool g_InGameWorld;
