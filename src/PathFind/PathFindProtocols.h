#pragma once
// The path finder's messages: the jump-portal request (0x1843) and the position jump (0x1B02)
// with their answers.
#include "Network/Disposer.h"

void RegisterPathFindProtocols(CDisposer& core);
// The answer: u8 result (0 success), then values the player's record keeps. Any failure cancels
// the trip.
int Unflat_NpcJumpPotal(CProtocolData* body);

constexpr uint32_t kPositionJumpOpcode = 0x1B02;
// Sends the player's new position (float x, y, z).
void SendPositionJump(float x, float y, float z);
// The answer: u8 result; 0 tells the path finder the jump landed ("GMTeleport").
int Unflat_PositionJump(CProtocolData* body);
