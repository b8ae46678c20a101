#pragma once
// The path finder's messages: the jump-portal request (0x1843) and its answer.
#include "Network/Disposer.h"

void RegisterPathFindProtocols(CDisposer& core);
// The answer: u8 result (0 success), then values the player's record keeps. Any failure cancels
// the trip.
int Unflat_NpcJumpPotal(CProtocolData* body);
