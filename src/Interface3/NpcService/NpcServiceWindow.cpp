/*
 * Measures how far the local player stands from the NPC whose key the window holds, looking the
 * NPC up in the scene at each call.
 */
#include "Interface3/NpcService/NpcServiceWindow.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"

#include <cmath>

bool NpcServiceWindow::NpcGoneOrFar(float reach) const {
    SceneGraphClass* scene = g_pSceneGraph;
    const EntityObjectClass* npc = scene ? scene->FindEntity(npcKey) : nullptr;
    const CPlayer* player = g_pPlayerEntity;
    if (!npc || !player) return true;
    const double dx = double(npc->position.x) - player->position.x;
    const double dy = double(npc->position.y) - player->position.y;
    const double dz = double(npc->position.z) - player->position.z;
    // Exactly at reach still counts as near: offsets 600, 800 and 0 give 1000.
    return std::sqrt(dx * dx + dy * dy + dz * dz) > double(reach);
}
