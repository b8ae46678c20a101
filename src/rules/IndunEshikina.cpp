/*
 * Runs the mission kind of dungeon on top of CIndunSystem: the base does the shared entering, map
 * and leave work, and three overrides add windows, effects and requests once it has answered
 * kIndunOk. OnMissionInfo supplies the stageNumber that OnStageEvent needs, together with the
 * dungeonType of the info answer, to find its stage row. The stage events then choose the dialogs,
 * the mission window and the effects.
 */
#include "rules/IndunEshikina.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/ItemPetMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "app/state/ContentsManager.h"
#include "rules/IndunEffect.h"
#include "rules/IndunElement.h"
#include "rules/IndunResourceMgr.h"
#include "tables/IndunTables.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace {

// A stage row with StageType 1 gets the notification on event 0 and no mission window on event 1.
constexpr int kLobby = 1, kHuntingAssistantContent = 156;

}  // namespace

CIndunEshikina::CIndunEshikina() : CIndunSystem(2), effects(std::make_unique<CIndunEffect>()) {
    // The base starts at -1; this kind holds 8 until StoreStageEvent puts the first event's type
    // here.
    stageState = 8;
}

CIndunEshikina::~CIndunEshikina() {
    // This body runs before the base destructor, which unloads the map, unlocks input and drops
    // the dungeon field.
    CloseIndunWindow(kMissionWindow);
    if (effects) effects->ClearPositionEffects();
    effects.reset();
}

// No null check is needed: effects is made in the constructor and reset only in the destructor.
void CIndunEshikina::Render() { effects->Render(); }

void CIndunEshikina::Update(float dt) {
    CIndunSystem::Update(dt);
    effects->Update(dt);
}

int32_t CIndunEshikina::OnIndunInfo(const IndunInfoAnswer& answer) {
    const int32_t result = CIndunSystem::OnIndunInfo(answer);
    // In mode 3 the base has not sent the enter request, so the player still has to confirm in
    // window 527. In other modes the base has already sent it and nothing is opened here.
    if (result == kIndunOk && entryMode == kEntryModeConfirm) {
        RequestMissionInfo();
        OpenIndunWindow(kEnterWindow);
    }
    return result;
}

int32_t CIndunEshikina::OnStageMap(const IndunStageMapAnswer& answer) {
    const int32_t result = CIndunSystem::OnStageMap(answer);
    // Does nothing for a living player; a dead one asks to revive at its own id on the map just
    // loaded.
    if (result == kIndunOk) RequestDungeonRespawn(true);
    return result;
}

int32_t CIndunEshikina::OnLeavePosition(float x, float y, float z) {
    const int32_t result = CIndunSystem::OnLeavePosition(x, y, z);
    // The base has by now moved the player back to the world, so the cleanup below runs only for a
    // leave that took place.
    if (result != kIndunOk) return result;
    CloseIndunWindow(kMissionWindow);
    effects->ClearPositionEffects();
    CContentsManager* contents = CContentsManager::GetInstance();
    if (contents && contents->IsContentEnabled(kHuntingAssistantContent))
        screens::TellWindow(screens::kAutoBattleGuideWindow, screens::kHuntingAssistantStopped);
    RequestItemPetDismiss();
    // False sends the respawn point the player keeps, because the stage is no longer the place to
    // revive in.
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
    // Pictures of the finished stage go before the new map loads, so they do not stay over it.
    effects->ClearPositionEffects();
    resources->LoadStageMap(int(answer.mapId), answer.x, answer.y, answer.z);
    // Sends the id LoadStageMap has just stored, so it must come after the load. It also locks
    // input until the server's answer.
    NotifyMapLoaded();
    if (screens::IsWindowOpen(kMsgBoxWindow)) screens::CloseWindow(kMsgBoxWindow);
    return kIndunOk;
}

int32_t CIndunEshikina::OnStageEvent(const IndunStageEvent& event) {
    screens::TellWindow(kMsgBoxWindow, screens::kIndunDialogsClosed);
    // Stored before the row lookup, so the times and the state follow the server even when no
    // stage row is found and the event fails below.
    StoreStageEvent(event);
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    // stageNumber stays 0 until OnMissionInfo has run, so the row found depends on that answer
    // having come first.
    const IndunStageRow* row = stages ? stages->Find(dungeonType, stageNumber) : nullptr;
    if (!row) return kIndunFail;
    // Window 428 opens, then the dialog of the event.
    auto msgBoxForm = [&](int dialog) {
        OpenIndunWindow(kMsgBoxWindow);
        screens::TellWindow(kMsgBoxWindow, dialog);
    };
    switch (event.type) {
        case 0:
            if (g_pPlayerEntity) g_pPlayerEntity->StartCatalogEffect(15, 204);
            // The catalog effect plays on any stage, but the notification is for a lobby row only.
            if (row->StageType == kLobby) {
                CTextMgr* texts = CTextMgr::GetInstance();
                const char* text = texts ? texts->GetText(11836) : nullptr;
                PushIndunNotification(text ? text : "");
            }
            break;
        case 1: {
            // stages cannot be null here, since a row was already found through it.
            const IndunStageRow* again = stages->Find(dungeonType, stageNumber);
            if (again && again->StageType != kLobby) {
                OpenIndunWindow(kMissionWindow);
                effects->ShowStageEvent(1);
            }
            break;
        }
        case 2:
            CloseIndunWindow(kMissionWindow);
            msgBoxForm(screens::kIndunWaitDialog);
            break;
        case 3:
            CloseIndunWindow(kMissionWindow);
            // The player's own id is sent, and only if the player is dead; a living player just
            // loses the mission window.
            RequestDungeonRespawn(true);
            break;
        case 4: CloseIndunWindow(kMissionWindow); break;
        case 5: msgBoxForm(screens::kIndunRetryDialog); break;
        case 7: msgBoxForm(screens::kIndunExitDialog); break;
        case 12: effects->ShowStageEvent(7); break;
        case 15:
            msgBoxForm(screens::kIndunDeathDialog);
            OpenIndunWindow(kMissionWindow);
            break;
        // Other types, 6 for example, still close the dialogs and replace the stored times and
        // state.
        default: break;
    }
    return kIndunOk;
}

int32_t CIndunEshikina::OnStageCount(uint32_t count) {
    // Shares its field with the last value of OnMissionInfo, so whichever message came last is
    // what GetMissionCount gives.
    missionCount = int(count);
    return kIndunFail;
}

int32_t CIndunEshikina::RequestMission(uint32_t n) {
    uint8_t block[4];
    IndunPutU32(block, n);
    return SendIndunRequest(kIndunChoiceOpcode, block) ? kIndunOk : kIndunFail;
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
    // The second value is the key for the stage row, so a wrong order here would make OnStageEvent
    // read another stage's type.
    stageNumber = b;
    missionValueC = c;
    missionCount = d;
    return kIndunOk;
}
