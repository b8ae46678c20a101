#pragma once
// The main loop's pending warp (portal triggers): the world around the destination is loaded, the
// local player is put on its ground there and the arrival is reported (0x8002, kind 2: the return
// point and the portal nearest the arrival). False, nothing moved, without a local player or for a
// position that is not positive on every axis.
bool WarpPlayer(float x, float y, float z);
