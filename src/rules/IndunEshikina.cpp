#include "rules/IndunEshikina.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"
#include "Network/ItemPetMessages.h"
#include "app/ContentsManager.h"
#include "rules/IndunEffect.h"
#include "rules/IndunElement.h"
#include "rules/IndunResourceMgr.h"
#include "tables/IndunTables.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kLobby = 1, kHuntingAssistantContent = 156;

}  // namespace

CIndunEshikina::CIndunEshikina() : CIndunSystem(2), effects(std::make_unique<CIndunEffect>()) {
    stageState = 8;
    if (CUIMgr* ui = CUIMgr::GetInstance()) messageBox = ui->FindWindowById(kMsgBoxWindow);
}

CIndunEshikina::~CIndunEshikina() {
    CloseIndunWindow(kMissionWindow);
    if (effects) effects->ClearPositionEffects();
    effects.reset();
}

void CIndunEshikina::Render() { effects->Render(); }

void CIndunEshikina::Update(float dt) {
    CIndunSystem::Update(dt);
    effects->Update(dt);
}

int32_t CIndunEshikina::OnIndunInfo(const IndunInfoAnswer& answer) {
    const int32_t result = CIndunSystem::OnIndunInfo(answer);
    if (result == kIndunOk && entryMode == kEntryModeConfirm) {
        RequestMissionInfo();
        OpenIndunWindow(kEnterWindow);
    }
    return result;
}

int32_t CIndunEshikina::OnStageMap(const IndunStageMapAnswer& answer) {
    const int32_t result = CIndunSystem::OnStageMap(answer);
    if (result == kIndunOk) RequestDungeonRespawn(true);
    return result;
}

int32_t CIndunEshikina::OnLeavePosition(float x, float y, float z) {
    const int32_t result = CIndunSystem::OnLeavePosition(x, y, z);
    if (result != kIndunOk) return result;
    CloseIndunWindow(kMissionWindow);
    effects->ClearPositionEffects();
    CContentsManager* contents = CContentsManager::GetInstance();
    if (contents && contents->IsContentEnabled(kHuntingAssistantContent)) {
        CUIMgr* ui = CUIMgr::GetInstance();
        auto* assistant = ui ? dynamic_cast<CAutoBattleGuideMgr*>(ui->FindWindowById(CAutoBattleGuideMgr::kWindowId)) : nullptr;
        if (assistant && assistant->IsRunning()) assistant->SetRunning(0);
    }
    RequestItemPetDismiss();
    RequestDungeonRespawn(false);
    return result;
}

int32_t CIndunEshikina::RequestNextStage() {
    uint8_t block[4];
    IndunPutU32(block, dungeonId);
    return SendIndunRequest(kNextStageOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunEshikina::OnNextStageMap(const IndunNextStageAnswer& answer) {
    if (answer.result != 0) {
        ShowIndunErrorText(int(answer.result));
        return kIndunFail;
    }
    effects->ClearPositionEffects();
    resources->LoadStageMap(int(answer.mapId), answer.x, answer.y, answer.z);
    NotifyMapLoaded();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->IsWindowOpen(kMsgBoxWindow)) ui->CloseWindow(kMsgBoxWindow);
    return kIndunOk;
}

int32_t CIndunEshikina::OnStageEvent(const IndunStageEvent& event) {
    if (messageBox) messageBox->Deactivate();
    StoreStageEvent(event);
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    const IndunStageRow* row = stages ? stages->Find(dungeonType, stageNumber) : nullptr;
    if (!row) return kIndunFail;
    // Window 428 opens, then the dialog of the event.
    auto msgBoxForm = [&](void (CUIIndunMsgBox::*open)()) {
        OpenIndunWindow(kMsgBoxWindow);
        if (auto* box = dynamic_cast<CUIIndunMsgBox*>(messageBox)) (box->*open)();
    };
    switch (event.type) {
        case 0:
            if (g_pPlayerEntity) g_pPlayerEntity->StartCatalogEffect(15, 204);
            if (row->StageType == kLobby) {
                CTextMgr* texts = CTextMgr::GetInstance();
                const char* text = texts ? texts->GetText(11836) : nullptr;
                PushIndunNotification(text ? text : "");
            }
            break;
        case 1: {
            const IndunStageRow* again = stages->Find(dungeonType, stageNumber);
            if (again && again->StageType != kLobby) {
                OpenIndunWindow(kMissionWindow);
                effects->ShowStageEvent(1);
            }
            break;
        }
        case 2:
            CloseIndunWindow(kMissionWindow);
            msgBoxForm(&CUIIndunMsgBox::OpenWaitDialog);
            break;
        case 3:
            CloseIndunWindow(kMissionWindow);
            RequestDungeonRespawn(true);
            break;
        case 4: CloseIndunWindow(kMissionWindow); break;
        case 5: msgBoxForm(&CUIIndunMsgBox::OpenRetryDialog); break;
        case 7: msgBoxForm(&CUIIndunMsgBox::OpenExitDialog); break;
        case 12: effects->ShowStageEvent(7); break;
        case 15:
            msgBoxForm(&CUIIndunMsgBox::OpenDeathDialog);
            OpenIndunWindow(kMissionWindow);
            break;
        default: break;
    }
    return kIndunOk;
}

int32_t CIndunEshikina::OnStageCount(uint32_t count) {
    missionCount = int(count);
    return kIndunFail;
}

int32_t CIndunEshikina::RequestMission(uint32_t n) {
    uint8_t block[4];
    IndunPutU32(block, n);
    return SendIndunRequest(kMissionOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunEshikina::OnMissionResult(uint8_t result) {
    if (result == 0) return kIndunOk;
    ShowIndunErrorText(result);
    return kIndunFail;
}

int32_t CIndunEshikina::RequestMissionInfo() {
    uint8_t block[4];
    IndunPutU32(block, dungeonId);
    return SendIndunRequest(kMissionInfoOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunEshikina::OnMissionInfo(int32_t a, int32_t b, int32_t c, int32_t d) {
    missionValueA = a;
    stageNumber = b;
    missionValueC = c;
    missionCount = d;
    return kIndunOk;
}
