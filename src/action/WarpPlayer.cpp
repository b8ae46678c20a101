#include "action/WarpPlayer.h"

#include "EntityObject/PlayerEntity.h"

bool WarpPlayer(float x, float y, float z) {
    // Before the player has entered the world there is nobody to move.
    if (!g_pPlayerEntity) return false;
    g_pPlayerEntity->SetPosition(x, y, z);
    return true;
}
