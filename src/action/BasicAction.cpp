#include "action/BasicAction.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/PvPActionMessages.h"
#include "app/NuvorSystem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kSystemMessage = 12, kRefusalMessage = 9;
constexpr int kTargetWindow = 20, kMyStoreWindow = 33;
// The production gauge, processing information, equipment extraction and reinforcement windows
// hold the player's hands: no basic action runs while one is open.
constexpr int kBusyWindows[] = {346, 359, 350, 349};
constexpr float kAttackRepeatSeconds = 2.0f;

void PrintText(int textId, int type) {
    CChatWindows* chat = CChatWindows::GetInstance();
    CTextMgr* texts = CTextMgr::GetInstance();
    if (chat && texts) chat->AddMessage(texts->GetText(textId), type);
}

bool WindowOpen(int id) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui && ui->IsWindowOpen(id);
}

// The clock the target selection stamps its attack changes with.
float EngineSeconds() { return float(FrameClockNow()); }

TargetSelectClass* Targets() { return g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr; }

EntityObjectClass* Find(const EntityKey& key) {
    return g_pSceneGraph && key.type != 0 ? g_pSceneGraph->FindEntity(key) : nullptr;
}

}  // namespace

bool CBasicAction::PassesLock(bool allowLock120002) const {
    const uint32_t state = g_pPlayerEntity->GetState();
    if (g_pPlayerEntity->IsActionLockState() && !(allowLock120002 && state == 0x120002)) return false;
    // A skill being cast holds every action.
    return g_pPlayerEntity->GetSkillSlots().castingSkill == 0;
}

bool CBasicAction::PassesRiding(int riddenText) const {
    NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    if (!slots || slots->IsNotRiding()) return true;
    PrintText(riddenText, kSystemMessage);
    return false;
}

void CBasicAction::DoAction(int action) {
    if (!g_pPlayerEntity) return;
    for (int id : kBusyWindows)
        if (WindowOpen(id)) return;
    switch (action) {
        case kAttack:
            if (PassesLock(true) && PassesRiding(1400006)) AttackSelectedTarget();
            break;
        case kSitOrStand:
            SitOrStand();
            break;
        case kPickUp:
            if (PassesLock(false) && PassesRiding(1400008)) PickUpTarget();
            break;
        case kAutoRun:
            if (PassesLock(false) && g_pGameDocFrame) g_pGameDocFrame->SetAutoRun(!g_pGameDocFrame->IsAutoRun());
            break;
        default: break;
    }
}

void CBasicAction::AttackSelectedTarget() {
    TargetSelectClass* targets = Targets();
    if (m_busy || !targets) return;
    EntityObjectClass* selected = Find(targets->GetTargetId());
    EntityObjectClass* last = Find(targets->GetAttackTargetId());
    if (selected == last) return;
    if (EngineSeconds() - targets->GetClickBlockTime() < kAttackRepeatSeconds) {
        PrintText(1303, kRefusalMessage);
        return;
    }
    targets->StopAttack();
    if (selected && !selected->IsDeadState()) targets->AttackTarget(selected);
}

void CBasicAction::SitOrStand() {
    if (!PassesLock(false)) return;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    if (skills.IsAffectedBy16406Or16425()) {
        PrintText(3600, kSystemMessage);
        return;
    }
    if (!PassesRiding(1400004)) return;
    const uint32_t state = g_pPlayerEntity->GetState();
    if (state == 0xD0001 || state == 0xD0003 || state == 0xD0005 || state == 0xD0006 || WindowOpen(kMyStoreWindow))
        return;
    if (TargetSelectClass* targets = Targets()) targets->StopAttack();
    // The flag changes when the server answers, not here.
    if (CDisposer* core = CDisposer::GetInstance())
        core->SendProtocol(m_standing ? kSitOpcode : kStandOpcode, nullptr, NuvorID2());
}

void CBasicAction::PickUpTarget() {
    EntityObjectClass* item = g_pSceneGraph ? g_pSceneGraph->FindNearestGroundItem() : nullptr;
    TargetSelectClass* targets = Targets();
    if (!item || !targets) return;
    targets->SelectTarget(item);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(kTargetWindow, 0);
    targets->SetAttackTarget(item);
}
