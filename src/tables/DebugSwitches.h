#pragma once
// GAME_TEXT_DEBUG: text lookups answer an unknown or empty text with its number.
extern bool g_GameTextDebug;
