#pragma once
// The player's warp to a position (portals, the main loop's pending warp): sets the player entity's
// position at once; false when there is no player. Physics, the scene and the server's position
// message are not moved here.
bool WarpPlayer(float x, float y, float z);
