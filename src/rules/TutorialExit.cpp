/*
 * Takes the local player out of the tutorial in one pass: it derives the home map and start portal
 * from the class code, checks both, then stores the map number, moves the player, sends the warp
 * and deletes the tutorial manager.
 */
#include "rules/TutorialExit.h"

#include "EntityObject/CharacterInfo.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "app/ContentsManager.h"
#include "tables/PortalMgr.h"

namespace {
constexpr int kTutorialSwitch = 158;
}

int32_t TutorialHomeMapOfRace(int race) {
    switch (race) {
        case 0: return 1;
        case 1: return 11;
        case 2: return 6;
        case 3: return 16;
        case 4: return 82;
        case 5: return 113;
        case 6: return 447;
        case 7: return 37;
        // Zero marks an unknown race, and LeaveTutorialMap refuses to move on it.
        default: return 0;
    }
}

bool LeaveTutorialMap() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents || !contents->IsContentEnabled(kTutorialSwitch) || !g_pPlayerEntity) return false;
    const uint16_t typeWord = uint16_t(g_pPlayerEntity->GetTypeWord());
    const int32_t homeMap = TutorialHomeMapOfRace(ClassCodeToRace(typeWord));
    const CPortalMgr* portals = CPortalMgr::GetInstance();
    const int startPortal = GetStartPortalUniqueValue(typeWord);
    if (homeMap == 0 || !portals || startPortal == 0) return false;
    const gfx::Vector3 start = portals->GetPortalPositionById(startPortal);
    // The last check before anything changes, so every false return leaves map number, position
    // and tutorial as they were.
    if (start.x == 0.0f && start.y == 0.0f && start.z == 0.0f) return false;

    g_CharacterInfo.mapNumber = homeMap;
    g_pPlayerEntity->TeleportLocalPlayer(Vector3(start.x, start.y, start.z));
    WarpRequest warp;
    warp.x = start.x;
    warp.y = start.y;
    warp.z = start.z;
    // Without a network object the send is skipped, yet the move stands and true is returned.
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(RCM_MAP_WARP, &warp, g_NullNuvorID2);
    if (GameDocFrameClass* frame = g_pGameDocFrame) frame->DeleteTutorialMgr();
    return true;
}
