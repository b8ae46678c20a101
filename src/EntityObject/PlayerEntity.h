#pragma once
// The local player: the one player entity the player steers; null outside the game.
#include "EntityObject/EntityClasses.h"

using CPlayerEntity = CPlayer;

extern CPlayer* g_pPlayerEntity;
