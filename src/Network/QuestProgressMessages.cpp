#include "Network/QuestProgressMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "quest/QuestSystemManager.h"

int Unflat_QuestObjectiveDone(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestObjectiveDoneOpcode, 6, "quest objective done")) return 0;
    if (body.U8(0) != 0) return 0;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->CompleteObjective(body.I32(1), body.U8(5));
    return 0;
}

int Unflat_QuestObjectiveCount(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestObjectiveCountOpcode, 7, "quest objective count")) return 0;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->UpdateObjective(body.I32(0), body.U8(4), body.U16(5));
    return 0;
}

int Unflat_AchieveObjectiveDone(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveObjectiveDoneOpcode, 6, "achievement objective done")) return 0;
    // The title window owns the achievement answers; without it they are not for this client state.
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui || !ui->FindWindowById(CUIAchieveTitleDlg::kWindowId)) return 0;
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
        achievements->OnSubQuestAnswer(body.U8(0), body.I32(1), body.U8(5));
    return 0;
}

void RegisterQuestProgressProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kQuestObjectiveDoneOpcode, Flat_Bytes5, Unflat_QuestObjectiveDone, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestObjectiveCountOpcode, nullptr, Unflat_QuestObjectiveCount, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveObjectiveDoneOpcode, Flat_Bytes5, Unflat_AchieveObjectiveDone, kProtoFlagLink0);
}
