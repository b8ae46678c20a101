// The dungeon windows' steps into the dungeon logic: the enter window asks for the stage information
// as it opens; closing a reward window moves what was not claimed into inventory 1 (or, for the
// virtual item window, brings the alert window up to date).
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Skill/IndunInven.h"
#include "rules/IndunElement.h"

namespace {

CIndunInven* DungeonRewards() { return g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr; }

}  // namespace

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
