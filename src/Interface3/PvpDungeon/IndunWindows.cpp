// The dungeon windows' steps into the dungeon logic: the enter windows confirm the entry (or give the
// dungeon up), the elemental one asks for the stage information as it opens; the reward windows' Take all claims their rewards; the dice window rolls or gives up; closing a reward window moves what was not claimed into inventory 1 (or, for the
// virtual item window, brings the alert window up to date).
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Skill/IndunInven.h"

#include <string>

namespace {

CIndunInven* DungeonRewards() { return g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr; }

bool EnterWindowDown(CUIBase& window) {
    for (int i = 0; i < int(window.GetControlCount()); ++i)
        if (window.GetControl(i)->OnLButtonDown()) return true;
    return window.HitTest();
}

bool EnterWindowMove(CUIBase& window) {
    for (int i = 0; i < int(window.GetControlCount()); ++i) window.GetControl(i)->OnMouseMove();
    return window.HitTest();
}

// The reward windows' Take all starts the claim of their inventory.
bool ClaimWindowUp(CUIBase& window, int inventory) {
    for (int i = 0; i < int(window.GetControlCount()); ++i) {
        if (!window.GetControl(i)->OnLButtonUp()) continue;
        CIndunInven* rewards = DungeonRewards();
        if (i == 2 && rewards) rewards->ClaimNext(inventory);
        return true;
    }
    return window.HitTest();
}

void SetControlText(CUIBase& window, int control, const std::string& text) { SetIndunText(window, control, text); }

}  // namespace

bool CUIIndunVirtualItem::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunVirtualItem::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunVirtualItem::OnLButtonUp() { return ClaimWindowUp(*this, 1); }
void CUIIndunVirtualItem::Show() { ShowImagesAndControls(); }

void CUIIndunVirtualItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->UpdateAlertWindow();
}

// ---- 427 ----

CUIIndunInvenAlert::CUIIndunInvenAlert(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_inven_alert.ui");
    Centre();
}

void CUIIndunInvenAlert::Centre() {
    SetPosition((GetScreenWidth() - GetWidth()) / 2, (GetScreenHeight() - GetHeight()) / 2);
    UpdateChildPositions();
}

void CUIIndunInvenAlert::Activate() {
    Centre();
    CUIBase::Activate();
}

bool CUIIndunInvenAlert::OnLButtonDown() {
    bool taken = false;
    for (int i = 0; i < int(GetControlCount()); ++i) taken = GetControl(i)->OnLButtonDown() || taken;
    return taken;
}

bool CUIIndunInvenAlert::OnLButtonUp() {
    bool taken = false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        taken = true;
        if (i != kOpen) continue;
        PlayIndunSound("click.wav");
        if (m_manager) m_manager->OpenWindow(kItemWindow, 0);
    }
    return taken;
}
