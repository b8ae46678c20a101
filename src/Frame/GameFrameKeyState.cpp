/*
 * Defines the program-wide key flags, all false before any dynamic initialiser runs.
 */
#include "Frame/GameFrameKeyState.h"

GameFrameKeyState g_GameFrameKeyState;
