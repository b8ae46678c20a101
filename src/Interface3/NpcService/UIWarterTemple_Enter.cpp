/*
 * Handles the paid trip to the temple in two halves, with the server's answer between them. A
 * release on the enter button runs RequestEnter, which checks the money on the client and sends
 * the request; nobody is moved yet. The answer arrives later through OnModelChanged, where
 * kTempleEntered starts Teleport, which places the player, reports the warp and closes the window.
 */
#include "Interface3/NpcService/UIWarterTemple_Enter.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/NuvorID.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceRequests.h"
#include "Text/FontClass.h"
#include "tables/PortalMgr.h"
#include "Network/NpcServiceProtocols.h"

namespace {

constexpr int kFeeTextBefore = 1905300, kFeeTextAfter = 1905301, kFeeMissingText = 1905302;

}  // namespace

CUIWarterTemple_Enter::CUIWarterTemple_Enter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("NpcQuest_Ticket_2.ui");
    m_dragX = m_x;
    m_dragY = m_y;
    // The control numbers of the enum hold only for a layout with exactly five controls, so any
    // other count leaves the window unopenable and the fee text unset.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    std::string fee;
    FontClass::FormatNumber(fee, kFee);
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kFeeText)))
        text->SetText(std::string(hud::GameText(kFeeTextBefore)) + fee + hud::GameText(kFeeTextAfter));
}

bool CUIWarterTemple_Enter::RequestEnter() {
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    // A player without a status record gets the same refusal as one short of money; exactly 100000
    // is enough.
    if (!status || status->money < kFee) {
        hud::ChatLine(hud::GameText(kFeeMissingText), 12);
        return false;
    }
    return SendWaterTempleEnter(npcKey.id) == 0;
}

void CUIWarterTemple_Enter::Teleport() {
    CPlayer* player = g_pPlayerEntity;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!player || !portals) return;
    const gfx::Vector3 entrance = portals->GetPortalPosition(kEntryPortal);
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (cache) cache->SetBlockingMode(true);
    // The world around the entrance is brought up before SnapToGround runs, since the snap needs
    // ground at the destination; blocking mode is on for this one call only.
    if (g_pClientWorld) g_pClientWorld->UpdateAroundPosition(entrance.x, entrance.y, entrance.z, 0);
    if (cache) cache->SetBlockingMode(false);
    Vector3 destination(entrance.x, entrance.y, entrance.z);
    Vector3 normal(0.0f, 0.0f, 0.0f);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(g_NullNuvorID2, destination, &normal, 100);
    // Taken before the player is moved, or the nearest portal would be found from the entrance
    // instead of the place of departure.
    const gfx::Vector3 from(player->position.x, player->position.y, player->position.z);
    const std::string nearest = portals->FindNearestPortalName(from, false);
    // With no portal found the warp reports departure 0.
    const int32_t departure = nearest.empty() ? 0 : GetPortalUniqueValue(nearest);
    player->SetMoveTarget(destination.x, destination.y, destination.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(player, destination.x, destination.y, destination.z);
    else player->position = destination;
    // Both positions must agree after the jump, whichever branch above placed the player.
    player->serverPosition = player->position;
    WarpRequest warp;
    warp.x = destination.x;
    warp.y = destination.y;
    warp.z = destination.z;
    warp.kind = kMoveKind;
    warp.valueA = player->revivePoint;
    warp.valueB = departure;
    // A failed report keeps the window: the player has moved here already and may press again.
    if (SendWarpRequest(warp) == 0)
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

bool CUIWarterTemple_Enter::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CUIWarterTemple_Enter::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUIWarterTemple_Enter::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == kClose || clicked == kCloseLower) {
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    } else if (clicked == kEnter) {
        RequestEnter();
    }
    return true;
}

void CUIWarterTemple_Enter::OnModelChanged(int change) {
    if (change == npcservice::kTempleEntered) Teleport();
}
