#include "action/WarpPlayer.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "tables/PortalMgr.h"

bool WarpPlayer(float x, float y, float z) {
    // Before the player has entered the world there is nobody to move; world positions are positive.
    CPlayer* player = g_pPlayerEntity;
    if (!player || !(x > 0.0f && y > 0.0f && z > 0.0f)) return false;
    // The world around the destination loads first, then the player stands on its ground.
    player->TeleportLocalPlayer(Vector3(x, y, z));
    const Vector3& at = player->position;
    WarpRequest arrival;
    arrival.x = at.x;
    arrival.y = at.y;
    arrival.z = at.z;
    arrival.kind = 2;
    arrival.valueA = player->revivePoint;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    arrival.valueB = portals ? portals->GetNearestPortalUniqueValue(gfx::Vector3(at.x, at.y, at.z)) : 0;
    // A failed send is not reported: the player has moved already.
    SendWarpRequest(arrival);
    return true;
}
