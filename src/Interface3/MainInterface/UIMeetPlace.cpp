/*
 * The window counts its elapsed time against a total inside a child dialog and, once the total is
 * passed, carries out a teleport. Show rewrites the dialog's lines on every draw, while Update
 * advances the clock and decides between closing for a dead player and moving a live one. The
 * m_armed flag ties these together: Activate sets it, and the move or Deactivate clears it, so one
 * opening moves the player at most once.
 */
#include "Interface3/MainInterface/UIMeetPlace.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "platform/Clock.h"
#include "tables/PortalMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTitleText = 70377, kFirstLine = 70378, kSecondLine = 70379, kSecondsText = 65, kCancelText = 10003;

// The rectangle is centred on the screen size the options name.
int MeetScreenWidth() {
    // HasInstance is asked first, so GetInstance is only called on options that already exist. A
    // width of 0 or less counts as unset and falls back to the interface's own. With 1024 the
    // 200-wide box starts at 1024 / 2 - 100 = 412 and ends at 612, its middle on 512.
    COptionConfig* options = COptionConfig::HasInstance() ? COptionConfig::GetInstance() : nullptr;
    return options && options->screenWidth > 0 ? options->screenWidth : CUIBase::GetScreenWidth();
}

int MeetScreenHeight() {
    COptionConfig* options = COptionConfig::HasInstance() ? COptionConfig::GetInstance() : nullptr;
    return options && options->screenHeight > 0 ? options->screenHeight : CUIBase::GetScreenHeight();
}

}  // namespace

CUIMeetPlace::CUIMeetPlace(CUIMgr* manager)
    : CUICountdownDlgWindow(kWindowId, manager, MeetScreenWidth() / 2 - 100, MeetScreenHeight() / 2 - 100, 200, 200,
                            hud::GameText(kTitleText), kCountdownSeconds) {
    m_dialog->SetMessage(hud::GameText(kFirstLine), ChildDlgLine::kNormal);
    m_dialog->SetMessage(hud::GameText(kSecondLine), ChildDlgLine::kNormal);
    LayOut();
    m_armed = true;
    m_lastUseMs = plat::TickCount();
}

float CUIMeetPlace::SecondsLeft() const { return std::max(0.0f, m_total - m_elapsed); }

void CUIMeetPlace::RebuildLines() {
    if (!m_dialog) return;
    m_dialog->ClearLines();
    m_dialog->SetMessage(hud::GameText(kTitleText), ChildDlgLine::kNormal);
    m_dialog->SetMessage(hud::GameText(kFirstLine), ChildDlgLine::kNormal);
    m_dialog->SetMessage(hud::GameText(kSecondLine), ChildDlgLine::kNormal);
    char line[1024];
    // Rounded to whole seconds: 19.4 left reads 19, and 0.4 left already reads 0 although the move
    // has not happened yet.
    std::snprintf(line, sizeof line, "%s %.0f", hud::GameText(kSecondsText), double(SecondsLeft()));
    m_dialog->SetMessage(line, ChildDlgLine::kNormal);
    LayOut();
}

void CUIMeetPlace::Show() {
    if (!IsActive() || !m_dialog) return;
    RebuildLines();
    // Taken after RebuildLines, so the window's rectangle follows the dialog as laid out for the
    // current lines; OnMouseMove tests the mouse against it.
    SetRect(m_dialog->GetX(), m_dialog->GetY(), m_dialog->GetWidth(), m_dialog->GetHeight());
    m_dialog->Show();
}

void CUIMeetPlace::Activate() {
    CUIBase::Activate();
    StartCounting();
    m_armed = true;
    LayOut();
}

void CUIMeetPlace::Deactivate() {
    CUIBase::Deactivate();
    StopCounting();
    m_armed = false;
}

bool CUIMeetPlace::OnLButtonDown() {
    if (!m_dialog || !m_dialog->OnLButtonDown()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    return true;
}

bool CUIMeetPlace::OnMouseMove() {
    const bool dialog = m_dialog && m_dialog->OnMouseMove();
    return dialog || IsMouseInRect();
}

bool CUIMeetPlace::OnLButtonUp() {
    if (!m_dialog || !m_dialog->OnLButtonUp()) return false;
    if (m_dialog->result == 2) {
        hud::ChatLine(hud::GameText(kCancelText), 12);
        if (CUIMgr* ui = Manager()) ui->CloseWindow(kWindowId);
    }
    return true;
}

void CUIMeetPlace::Update(float seconds) {
    if (!IsActive()) return;
    CUIMgr* ui = Manager();
    // Checked before the clock advances, so a player who dies in the last moment is not moved.
    if (g_pPlayerEntity && g_pPlayerEntity->GetState() == kDeadState) {
        if (ui) ui->CloseWindowLater(kWindowId);
        return;
    }
    if (!m_dialog) return;
    m_elapsed += seconds;
    // The comparison is strict: at exactly 20.0 elapsed nothing happens yet. The close is
    // deferred, so m_armed, cleared by the move, keeps a further Update from moving the player
    // again.
    if (m_elapsed > m_total && m_armed) {
        MoveToMeetingPlace();
        if (ui) ui->CloseWindowLater(kWindowId);
    }
}

void CUIMeetPlace::MoveToMeetingPlace() {
    m_lastUseMs = plat::TickCount();
    m_moved = true;
    m_armed = false;
    CPlayer* player = g_pPlayerEntity;
    CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
    if (!player || !portals) return;
    const gfx::Vector3 target = portals->GetPortalPosition(kMeetingGroup);
    ActorCacheManager* cache = ActorCacheManager::HasInstance() ? ActorCacheManager::GetInstance() : nullptr;
    // Blocking mode is on only while the surroundings of the target are brought in, which has to
    // come before SnapToGround looks for the ground there.
    if (cache) cache->SetBlockingMode(true);
    if (g_pClientWorld) g_pClientWorld->UpdateAroundPosition(target.x, target.y, target.z, 0);
    if (cache) cache->SetBlockingMode(false);
    Vector3 destination(target.x, target.y, target.z);
    Vector3 normal(0.0f, 0.0f, 0.0f);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(g_NullNuvorID2, destination, &normal, 100);
    const gfx::Vector3 from(player->position.x, player->position.y, player->position.z);
    // Looked up from the old position, so it must stay ahead of the placing below; afterwards it
    // would name a portal near the destination.
    const int32_t departure = GetPortalUniqueValue(portals->FindNearestPortalName(from, true));
    player->SetMoveTarget(destination.x, destination.y, destination.z, 0, 1);
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(player, destination.x, destination.y, destination.z);
    else
        player->position = destination;
    player->serverPosition = player->position;
    // The request carries the same destination the player was placed at, so client and server
    // start from one spot.
    WarpRequest warp;
    warp.x = destination.x;
    warp.y = destination.y;
    warp.z = destination.z;
    warp.kind = kMoveKind;
    warp.valueA = player->revivePoint;
    warp.valueB = departure;
    SendWarpRequest(warp);
}
