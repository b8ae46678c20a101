// The dungeon windows' steps into the dungeon logic: the enter windows confirm the entry (or give the
// dungeon up), the elemental one asks for the stage information as it opens; closing a reward window moves what was not claimed into inventory 1 (or, for the
// virtual item window, brings the alert window up to date).
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaEnter.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Skill/IndunInven.h"
#include "rules/IndunElement.h"

namespace {

CIndunInven* DungeonRewards() { return g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr; }

enum EnterControl { kEnterButton = 2, kCancelButton = 3 };

bool EnterWindowDown(CUIBase& window) {
    for (int i = 0; i < int(window.GetControlCount()); ++i)
        if (window.GetControl(i)->OnLButtonDown()) return true;
    return window.HitTest();
}

bool EnterWindowMove(CUIBase& window) {
    for (int i = 0; i < int(window.GetControlCount()); ++i) window.GetControl(i)->OnMouseMove();
    return window.HitTest();
}

// Enter sends the enter request; Cancel gives the dungeon up. Either closes the window.
bool EnterWindowUp(CUIBase& window, int windowId) {
    for (int i = 0; i < int(window.GetControlCount()); ++i) {
        if (!window.GetControl(i)->OnLButtonUp()) continue;
        if (i != kEnterButton && i != kCancelButton) return true;
        CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
        if (i == kEnterButton && dungeon) dungeon->RequestEnter();
        if (i == kCancelButton && g_pGameDocFrame) g_pGameDocFrame->DeleteIndunLogic();
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(windowId);
        return true;
    }
    return window.HitTest();
}

}  // namespace

bool CUIIndunEnter::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunEnter::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunEnter::OnLButtonUp() { return EnterWindowUp(*this, kWindowId); }

namespace KavelUIHelper {

bool CUIIndunEshikinaEnter::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunEshikinaEnter::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunEshikinaEnter::OnLButtonUp() { return EnterWindowUp(*this, kWindowId); }

}  // namespace KavelUIHelper

void CUIIndunEnter::Activate() {
    CUIBase::Activate();
    if (auto* dungeon = dynamic_cast<CIndunElement*>(g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr))
        dungeon->RequestStageInfo();
}

void CUIIndunSpecialItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->MoveToInventory1(0);
}

void CUIIndunDiceResult::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->MoveToInventory1(2);
}

void CUIIndunVirtualItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->UpdateAlertWindow();
}
