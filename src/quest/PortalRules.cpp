/*
 * Turns a portal name into a warp request for the network core. The name is looked up in the
 * portal table first, and the two named routines just choose a portal and go through the same
 * send, so its refusals apply to them too.
 */
#include "quest/PortalRules.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "tables/PortalMgr.h"

bool PortalRules::Enter(const std::string& portalName, int argument) {
    CPortalMgr* portals = CPortalMgr::GetInstance();
    CDisposer* core = CDisposer::GetInstance();
    if (!g_pPlayerEntity || !portals || !core || !portals->HasPortal(portalName)) return false;
    const gfx::Vector3 at = portals->GetPortalPosition(portalName);
    WarpRequest warp;
    warp.x = at.x;
    warp.y = at.y;
    warp.z = at.z;
    warp.valueA = GetPortalUniqueValue(portalName);
    warp.valueB = argument;
    return core->SendProtocol(RCM_MAP_WARP, &warp, g_NullNuvorID2) == 0;
}

bool PortalRules::EnterGJ(int argument) {
    if (!g_pPlayerEntity) return false;
    // The type word's group picks the portal; a group other than 1 or 2 gets PORTAL_GJ01 instead
    // of a refusal.
    switch (GetTypeWordGroup(g_pPlayerEntity->GetTypeWord())) {
        case 1: return Enter("PORTAL_FOR_GJ_A", argument);
        case 2: return Enter("PORTAL_FOR_GJ_H", argument);
        default: return Enter("PORTAL_GJ01", argument);
    }
}

bool PortalRules::EnterPhlox(int which) {
    return Enter(which == 0 ? "PORTAL_ENT_Phlox_01" : "PORTAL_ENT_Phlox_02", which);
}
