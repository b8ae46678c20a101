#pragma once
// The path finder's messages: the jump-portal request (0x1843) and the position jump (0x1B02)
// with their answers.
#include "Network/Disposer.h"
#include "Network/NuvorID.h"

void RegisterPathFindProtocols(CDisposer& core);
// The answer: u8 result (0 success), then values the player's record keeps. Any failure cancels
// the trip.
int Unflat_NpcJumpPotal(CProtocolData* body);

constexpr uint32_t kPositionJumpOpcode = 0x1B02;
// Sends the player's new position (float x, y, z).
void SendPositionJump(float x, float y, float z);
// Asks the server to move the local player to point (sent as SendPositionJump does); the player
// moves, placed on the ground within dropLimit, only when the answer is 0.
void RequestPositionJump(const Vector3& point, float dropLimit);
bool HasPendingPositionJump();
// Moves the local player to a point at once through the position jump: the request goes out now and
// the player moves when the server answers 0. False without the region grid or a local player.
bool JumpLocalPlayerTo(const Vector3& point);
// Moves the local player at once to the point's x and z, at the height a ground probe from 100000
// above finds (the world around it loaded first when it lies far off), and reports the new place
// through 0x1B02. False, with nothing sent, without the region grid, a local player or ground.
bool WarpToPosition(const Vector3& point, int mode);
// The answer: u8 result; 0 moves the local player to the pending point and tells the path finder
// the jump landed ("GMTeleport"); any other answer drops the pending point.
int Unflat_PositionJump(CProtocolData* body);
