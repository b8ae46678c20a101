#include "Frame/GameFrameKeyState.h"

GameFrameKeyState g_GameFrameKeyState;
bool g_InGameWorld = false;
