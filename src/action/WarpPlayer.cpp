#include "action/WarpPlayer.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"

void WarpPlayer(float x, float y, float z) {
    // Before the player has entered the world there is nobody to move.
    if (!g_pPlayerEntity) return;
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(g_pPlayerEntity, x, y, z);
    else
        g_pPlayerEntity->SetPosition(x, y, z);
}
