#pragma once
// Leaving the tutorial map: the character goes to the start point of its race's home map, the
// server is told of the move (0x8002) and the game frame's tutorial manager is deleted.
#include <cstdint>

// The home map of a race number (ClassCodeToRace); 0 for a race without one.
int32_t TutorialHomeMapOfRace(int race);

// Nothing happens (false) without the tutorial switch, a local player, a home map of its race or a
// known start point of that race: a player is never sent to the world's origin.
bool LeaveTutorialMap();
