/*
 * Runs the shared stages of a lowering request: a dialog first, then a timed gauge beside a reel
 * window that is looked up by id on each use and not owned here. RunGauge starts both, StepGauge
 * advances them frame by frame until it answers true, and StopSteps undoes everything. The gauge
 * is asked before the dialog for presses and moves.
 */
#include "Interface3/Inventory/LoweringWindowSteps.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "item/NuvorItemSlotManager.h"

LoweringWindowSteps::LoweringWindowSteps(CUIMgr* manager) : m_manager(manager) {}

LoweringWindowSteps::~LoweringWindowSteps() { CloseDialog(); }

CUIMgr* LoweringWindowSteps::Windows() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

CUIEffect_SF* LoweringWindowSteps::Reel() const {
    CUIMgr* ui = Windows();
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

void LoweringWindowSteps::CloseDialog() {
    if (!m_dialog) return;
    m_dialog->Deactivate();
    m_dialog.reset();
}

// The pending flag lives in the player's slot manager; with no player only the window's own mark
// is dropped.
void LoweringWindowSteps::ReleaseBusy() {
    if (!m_busyMine) return;
    m_busyMine = false;
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->request.requestPending = 0;
}

// The reel is advanced until it finishes, and the gauge's time is judged on a later call, so the
// frame that finishes the reel still answers false. Deactivating the reel makes the true come once
// per run.
bool LoweringWindowSteps::StepGauge(float seconds) {
    if (!m_gauge) return false;
    m_gauge->Update(seconds);
    CUIEffect_SF* reel = Reel();
    if (!reel || !reel->IsActive()) return false;
    if (!reel->IsFinished()) {
        reel->Update(seconds);
        return false;
    }
    if (m_gauge->elapsed < m_gauge->total) return false;
    reel->Deactivate();
    return true;
}

void LoweringWindowSteps::StopSteps() {
    m_gauge.reset();
    if (CUIEffect_SF* reel = Reel()) reel->Deactivate();
    CloseDialog();
    ReleaseBusy();
}

bool LoweringWindowSteps::PressSteps(CUIBase& window, int& dragX, int& dragY) {
    if (m_gauge && m_gauge->IsActive()) return false;
    if (m_dialog) return m_dialog->OnLButtonDown();
    return hud::PressAndStartDrag(window, 0, dragX, dragY);
}

// Here the gauge's existence is enough, whereas PressSteps also needs it active.
bool LoweringWindowSteps::StepsTakeMove(bool& result) {
    if (m_gauge) {
        result = m_gauge->OnMouseMove();
        return true;
    }
    if (!m_dialog) return false;
    m_dialog->OnMouseMove();
    result = false;
    return true;
}

bool LoweringWindowSteps::HitsWindowOrDialog(const CUIBase& window) const {
    return window.IsMouseInRect() || (m_dialog && m_dialog->HitTest());
}

void LoweringWindowSteps::RunGauge(float seconds) {
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = seconds;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
    if (CUIEffect_SF* reel = Reel()) reel->Activate();
}
