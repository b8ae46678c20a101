#pragma once
// The game frame's key flags (the first says the chat input may open on Enter); the key tables
// are the frame's key-state map (Interface/GameKeyboard.h).
#include <array>
#include <cstdint>

struct GameFrameKeyState {
    std::array<bool, 8> keyFlags{};

    void ClearKeyFlags() { keyFlags.fill(false); }
    bool FirstKeyFlag() const { return keyFlags[0]; }
};

extern GameFrameKeyState g_GameFrameKeyState;
