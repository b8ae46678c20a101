// The dungeon windows' steps into the dungeon logic: the enter windows confirm the entry (or give the
// dungeon up), the elemental one asks for the stage information as it opens; the score board shows the
// stage and sends the element change; the reward windows' Take all claims their rewards; the dice window rolls or gives up; closing a reward window moves what was not claimed into inventory 1 (or, for the
// virtual item window, brings the alert window up to date).
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunScore.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Skill/IndunInven.h"
#include "rules/IndunElement.h"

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

void CUIIndunScore::Refresh() {
    ++refreshes;
    auto* dungeon = dynamic_cast<CIndunElement*>(g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr);
    if (!dungeon) return;
    SetControlText(*this, kStage, std::to_string(dungeon->GetStageNumber()));
    SetControlText(*this, kElements, dungeon->GetElementKindText());
    SetControlText(*this, kCondition, dungeon->GetElementConditionText());
    SetControlText(*this, kCount,
                   std::to_string(dungeon->GetRemainingCount()) + " / " + std::to_string(dungeon->GetTotalCount()));
    SetControlText(*this, kState, changeState ? std::to_string(changeState) : std::string());
}

bool CUIIndunScore::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunScore::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunScore::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        auto* dungeon = dynamic_cast<CIndunElement*>(g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr);
        if ((i == kChange || i == kKeep) && dungeon) dungeon->RequestElementChange(i == kChange);
        return true;
    }
    return HitTest();
}

bool CUIIndunVirtualItem::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunVirtualItem::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunVirtualItem::OnLButtonUp() { return ClaimWindowUp(*this, 1); }
void CUIIndunVirtualItem::Show() { ShowImagesAndControls(); }

bool CUIIndunSpecialItem::OnLButtonDown() { return EnterWindowDown(*this); }
bool CUIIndunSpecialItem::OnMouseMove() { return EnterWindowMove(*this); }
bool CUIIndunSpecialItem::OnLButtonUp() { return ClaimWindowUp(*this, 0); }
void CUIIndunSpecialItem::Show() {
    SetControlText(*this, kCaption, caption);
    ShowImagesAndControls();
}

void CUIIndunSpecialItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->MoveToInventory1(0);
}

void CUIIndunVirtualItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->UpdateAlertWindow();
}
