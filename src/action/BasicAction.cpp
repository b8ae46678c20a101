#include "action/BasicAction.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/PvPActionMessages.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "tables/RegionMgr.h"
#include "app/ContentsManager.h"
#include "app/NuvorSystem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"

#include <iterator>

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

// First picture of actions 0-28; the second is always the next id except for action 11.
constexpr int kFirstImage[] = {62211, 62219, 62215, 62209, 62213, 62217, 62237, 62235, 62233, 62245,
                               62249, 62253, 62251, 62723, 62731, 62721, 62725, 62727, 62729, 62733,
                               62735, 62737, 62739, 62741, 62743, 62745, 62747, 62749, 62751};
constexpr int kAction11Second = 62243;
// Actions 29-35, with the icon switch on and off (0: no picture).
constexpr int kLateFirstOn[] = {62757, 20, 22, 18, 24, 62753, 62755};
constexpr int kLateFirstOff[] = {62753, 62755, 62757, 0, 0, 0, 0};
constexpr int kSpareImage = 62212;

}  // namespace

CBasicAction::CBasicAction() {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    if (!images) return;
    CContentsManager* contents = CContentsManager::GetInstance();
    const bool iconSwitch = contents && contents->IsContentEnabled(kIconSwitch);
    m_spareIcon = images->GetImageRef(kSpareImage);
    for (int action = 0; action * 2 + 1 < kIconEntries; ++action)
        for (int which = 0; which < 2; ++which)
            if (const int id = ActionImageId(action, which, iconSwitch)) m_icons[action * 2 + which] = images->GetImageRef(id);
}

int CBasicAction::ActionImageId(int action, int which, bool iconSwitch) {
    if (action < 0 || which < 0 || which > 1) return 0;
    constexpr int kEarly = int(std::size(kFirstImage));
    if (action < kEarly) {
        if (which == 1 && action == 11) return kAction11Second;
        return kFirstImage[action] + which;
    }
    const int late = action - kEarly;
    if (late >= int(std::size(kLateFirstOn))) return 0;
    const int first = iconSwitch ? kLateFirstOn[late] : kLateFirstOff[late];
    return first ? first + which : 0;
}

ResHandle CBasicAction::GetActionIcon(int action) const {
    const int entry = 2 * action;
    return entry >= 0 && entry < 99 ? m_icons[entry] : m_icons[0];
}

bool CBasicAction::PassesLock(bool allowLock120002) const {
    const uint32_t state = g_pPlayerEntity->GetState();
    if (g_pPlayerEntity->IsActionLockState() && !(allowLock120002 && state == 0x120002)) return false;
    // A skill being cast holds every action.
    return g_pPlayerEntity->GetSkillSlots().lastCastKind == 0;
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
        case kTrade:
            TradeWithSelectedTarget();
            break;
        case kBasicActionFlag:
            // Cleared again when the kind-96 item that allows it leaves equipment slot 14.
            g_pPlayerEntity->basicActionFlag = 1;
            break;
        case kAutoRun:
            if (PassesLock(false) && g_pGameDocFrame) g_pGameDocFrame->SetAutoRun(!g_pGameDocFrame->IsAutoRun());
            break;
        default: break;
    }
}

void CBasicAction::TradeWithSelectedTarget() {
    CPlayer* self = g_pPlayerEntity;
    if (CRegionMgr* regions = CRegionMgr::GetInstance(); regions && regions->IsInRoom124(self->position))
        return PrintText(1900094, kSystemMessage);
    if (!PassesLock(false)) return;
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!(contents && contents->IsContentEnabled(228)) && !PassesRiding(1400020)) return;
    if (self->IsAssassinMode()) return PrintText(995, kSystemMessage);
    TargetSelectClass* targets = Targets();
    if (!targets) return;
    const EntityKey selected = targets->GetTargetId();
    if (auto* other = dynamic_cast<CPlayer*>(g_pSceneGraph ? g_pSceneGraph->FindPlayerById(selected.id) : nullptr);
        other && other->IsAssassinMode())
        return PrintText(996, kSystemMessage);
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* trade = ui ? dynamic_cast<CUIClientTrade*>(ui->FindWindowById(CUIClientTrade::kWindowId)) : nullptr)
        trade->RequestTrade(selected);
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
