/*
 * Runs the countdown to the character choice and then takes the client out of the world. Activate
 * starts the count, Update waits until Advance reports its end, and a dialog result of 2 closes
 * the window before that. LeaveWorld then works in a fixed order: options, frame request, network,
 * pause, display and finally the world's managers. It is static and uses no window state, so it
 * can run without an open countdown.
 */
#include "Interface3/MainInterface/UIRestart.h"

#include "Actor/SceneGraph.h"
#include "Actor/TransformedActorInstManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrame.h"
#include "Frame/GameDocFrame.h"
#include "Frame/SceneRequest.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Skill/CircleFenceManager.h"
#include "app/state/DebugLogs.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/BgmMgr.h"
#include "item/NuvorItemManager.h"
#include "platform/Clock.h"
#include "quest/QuestSystemManager.h"
#include "quest/SiegeCastleTable.h"
#include "Network/NpcServiceRequests.h"

#include <cstdio>

namespace {

constexpr int kDialogText = 66, kCountText = 65;
constexpr int kDisplayWidth = 1024, kDisplayHeight = 768, kDisplayDepth = 32;

// Gives null when there is no instance, and the callers then skip that part of the teardown.
template <typename T>
T* Existing() {
    return T::HasInstance() ? T::GetInstance() : nullptr;
}

// The display goes back to 1024 x 768 x 32 for the character choice; the game's own size is kept
// in the options for the way back unless content switch 71 is on.
void RestoreChoiceDisplay() {
    // At the right size already, neither the options nor the display mode is touched.
    if (g_ScreenWidth == kDisplayWidth && g_ScreenHeight == kDisplayHeight) return;
    COptionConfig* options = Existing<COptionConfig>();
    if (options && !hud::ContentOn(71)) {
        // Set after the Save call in LeaveWorld, so that call does not write these two values.
        options->screenWidth = g_ScreenWidth;
        options->screenHeight = g_ScreenHeight;
    }
    GameClientManagerClass* app = Existing<GameClientManagerClass>();
    // The options decide between window and full screen; the console variable is asked when there
    // are no options.
    const bool windowed = options ? options->IsWindowMode() : GetCVarValue("WINDOWMODE") != 0.0;
    if (!app || !app->ChangeDisplayMode(windowed, kDisplayWidth, kDisplayHeight, kDisplayDepth, false))
        DeveloperTrace("display mode 1024 x 768 x 32 not taken");
}

// Each manager is reset only if it exists, so this also works when the world was only partly set
// up.
void ResetWorldState() {
    if (EnviornmentSystemClass* environment = Existing<EnviornmentSystemClass>()) environment->Reset();
    if (QuestSystemManager* quests = Existing<QuestSystemManager>()) quests->Reset();
    if (CircleFenceManager* fences = Existing<CircleFenceManager>()) fences->Clear();
    if (SiegeCastleTable* castles = Existing<SiegeCastleTable>()) castles->RemoveAllCastles();
    // Every player and net entity goes, the local player with them.
    if (g_pSceneGraph) g_pSceneGraph->ShutdownClear();
    if (CGroundItemBufferManager* groundItems = Existing<CGroundItemBufferManager>()) groundItems->Clear();
    if (TransformedActorInstManager* transformed = Existing<TransformedActorInstManager>()) transformed->ReleaseAll();
    if (CBgmMgr* music = Existing<CBgmMgr>()) music->Reset();
    // ShutdownClear has removed the player by now, so the global must not keep pointing at it. The
    // windows test this pointer for null before they use it.
    g_pPlayerEntity = nullptr;
    ResetItemLog();
    if (CUIMsgBoxMgr* boxes = Existing<CUIMsgBoxMgr>()) boxes->CloseAllBoxes();
    if (NuvorSoundSystem* sound = Existing<NuvorSoundSystem>()) sound->StopAllSounds();
    if (g_pGameDocFrame) g_pGameDocFrame->DeleteIndunLogic();
}

}  // namespace

CUIRestart::CUIRestart(CUIMgr* manager, int x, int y, int width, int height)
    : CUICountdownDlgWindow(kWindowId, manager, x, y, width, height, hud::GameText(kDialogText), kCountdownSeconds) {
    m_dialog->SetMessage(hud::GameText(kCountText), ChildDlgLine::kNormal);
    LayOut();
}

// The old lines are cleared first, or each rebuild would add to them. The layout comes last
// because it has to fit the new lines.
void CUIRestart::RebuildLines() {
    if (!m_dialog) return;
    m_dialog->ClearLines();
    m_dialog->SetMessage(hud::GameText(kDialogText), ChildDlgLine::kNormal);
    m_dialog->SetMessage(CountdownLine(hud::GameText(kCountText), hud::GameText(kDialogText)).c_str(),
                         ChildDlgLine::kNormal);
    LayOut();
}

bool CUIRestart::OnLButtonDown() {
    if (!m_dialog) {
        NuvorException(10, "", "no function info", "Interface3/UIRestart", 103);
        return false;
    }
    if (!m_dialog->OnLButtonDown()) return false;
    // Marked only after the dialog took the press; a press beside the dialog leaves the flag
    // alone.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    return true;
}

bool CUIRestart::OnLButtonUp() {
    if (!m_dialog) return false;
    const bool taken = m_dialog->OnLButtonUp();
    // Read after the dialog has handled the release, since that is when a button can set the
    // result. The answer is kept in taken beforehand, so closing the window does not change what
    // is returned.
    if (m_dialog->result == 2)
        if (CUIMgr* ui = Manager()) ui->CloseWindow(kWindowId);
    return taken;
}

bool CUIRestart::OnMouseMove() { return m_dialog && m_dialog->OnMouseMove(); }

void CUIRestart::Activate() {
    CUIBase::Activate();
    StartCounting();
    CUIMgr* ui = Manager();
    // No restart while a trade is open.
    if (ui && ui->IsWindowOpen(kTradeWindowId)) ui->CloseWindowLater(kWindowId);
}

void CUIRestart::Deactivate() {
    CUIBase::Deactivate();
    StopCounting();
}

void CUIRestart::Update(float seconds) {
    if (!Advance(seconds)) return;
    // Once. The windows outlive the game frame: left open, the box ("Leaving the world...") stood over
    // the next game the character screen's Start began.
    m_counting = false;
    // The close is queued before LeaveWorld, which blocks for its pause and clears much of the
    // state around it.
    if (CUIMgr* ui = Manager()) ui->CloseWindowLater(kWindowId);
    LeaveWorld();
}

// The order matters: sessions are closed before the restart request is sent, and the world is
// cleared after the pause. Moving ResetWorldState up would take the player and scene away while
// the earlier steps still run.
void CUIRestart::LeaveWorld() {
    if (COptionConfig* options = Existing<COptionConfig>()) options->Save();
    SceneRequest.PostFrame(DOCFRAME_GATE);
    CDisposer* core = Existing<CDisposer>();
    if (core) core->CloseAll();
    if (NuvorItemManager* items = Existing<NuvorItemManager>()) items->ClearItemTable();
    // Needs the network object as well as LOCALMODE at 0; otherwise no request goes out, but the
    // remaining steps still run.
    if (core && GetCVarValue("LOCALMODE") == 0.0) SendRestart();
    // Holds the calling thread for one second, in local mode too, before the display and the world
    // state change.
    plat::SleepMs(kLeaveWorldPauseMs);
    RestoreChoiceDisplay();
    ResetWorldState();
}
