#pragma once
// Moves the player to a position at once (portals, the main loop's pending warp).
void WarpPlayer(float x, float y, float z);
