/*
 * Receives the answers and notices for quests, achievements and worn titles, checks each body
 * against a minimum size and passes the fields at fixed byte offsets to the quest manager, the
 * achievement manager, the title window or a character. RegisterQuestProgressProtocols ties each
 * opcode to its packer and its unpack handler. The unpack handlers return 0 on every path, so a
 * short or unwanted message is dropped without reporting a failure to the caller. Achievement
 * answers share one record, LastAchieveAnswer, which is filled before the title window is told.
 */
#include "Network/QuestProgressMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"
#include "EntityObject/CharacterBoard.h"

#include "EntityObject/Biotic.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "app/state/ContentsManager.h"
#include "platform/DebugOutput.h"
#include "quest/QuestSystemManager.h"
#include "quest/QuestHelpers.h"

using questkit::ContentOn;

namespace {

// Packs the same four bytes as Flat_Bytes4 and adds only a trace line, so the argument block must
// hold at least 4 bytes.
int Flat_QuestAccept(CProtocolData* packet, const void* argumentBlock) {
    plat::DebugOutput("++++++++++Quest Grant Send++++++++++++++\n");
    return Flat_Bytes4(packet, argumentBlock);
}

}  // namespace

int Unflat_QuestAccept(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestAcceptOpcode, 5, "quest accept")) return 0;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return 0;
    // Result 0 means accepted; any other value goes on as the failure code. The quest id in bytes
    // 1 to 4 is required by the size check but not passed on, so the manager gets only the
    // outcome.
    if (body.U8(0) == 0) {
        quests->OnAcceptQuestDone();
        plat::DebugOutput("++++++++++Quest Grant Receive Sucess++++++++++++++\n");
    } else {
        quests->OnAcceptQuestFailed(body.U8(0));
        plat::DebugOutput("++++++++++Quest Grant Receive Fail++++++++++++++\n");
    }
    return 0;
}

int Unflat_QuestObjectiveDone(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestObjectiveDoneOpcode, 6, "quest objective done")) return 0;
    // A nonzero result ends here, so the manager hears only of objectives that were confirmed.
    if (body.U8(0) != 0) return 0;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->OnSubQuestComplete(body.I32(1), body.U8(5));
    return 0;
}

int Unflat_QuestGiveUp(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestGiveUpOpcode, 5, "quest give up")) return 0;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return 0;
    // The id comes first and the refusal flag last, unlike the accept and complete answers, which
    // lead with the result. A refusal is passed on without the id.
    if (body.U8(4) != 0) quests->OnGiveUpQuestFailed();
    else quests->OnGiveUpQuestDone(body.I32(0));
    return 0;
}

int Unflat_QuestObjectiveCount(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestObjectiveCountOpcode, 7, "quest objective count")) return 0;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->OnKillCountUpdate(body.I32(0), body.U8(4), body.U16(5));
    return 0;
}

int Unflat_QuestComplete(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestCompleteOpcode, 5, "quest complete")) return 0;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return 0;
    const uint8_t result = body.U8(0);
    // Only code 17 keeps its value; every other failure is handed on as 0. A result of 5 reaches
    // OnCompleteQuestFailed as 0, a result of 17 as 17.
    if (result == 0) quests->OnCompleteQuestDone(body.I32(1));
    else quests->OnCompleteQuestFailed(body.I32(1), result == 17 ? 17 : 0);
    return 0;
}

// The objective index is the i16 at +4 (-1 the quest itself) and the seconds the u16 at +6.
int Unflat_QuestTime(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestTimeOpcode, 9, "quest time")) return 0;
    // The cast to int16_t restores the sign: U16 reads the bytes FF FF as 65535, and only the cast
    // turns that into the -1 that stands for the quest itself.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->OnQuestTimeUpdate(body.I32(0), int16_t(body.U16(4)), body.U16(6), body.U8(8));
    return 0;
}

int Unflat_QuestEvent(CProtocolData* packet) {
    MessageBody body(packet);
    // All 12 bytes are required, but only the first two 32-bit fields are used.
    if (MessageBodyTooShort(body, kQuestEventOpcode, 12, "quest event")) return 0;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->OnTimedQuestEvent(body.I32(0), body.I32(4));
    return 0;
}

int Unflat_QuestRanking(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kQuestRankingOpcode, 13, "quest ranking")) return 0;
    if (body.U8(0) != 0 || !ContentOn(73)) return 0;
    // The manager gets the whole body from byte 0, result byte included. It must go by the size
    // passed along, since only 13 bytes are assured here.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->OnRankingList(body.Bytes(0), size_t(body.Size()));
    return 0;
}

namespace {

// The title window owns the achievement answers; without it they are not for this client state.
bool AchieveWindow() { return screens::WindowExists(screens::kAchieveTitleWindow); }

// The record is stored first because the message to the window carries only the change, not the
// id. Changes sent without a completion time reset the stored one to 0.
void TellAchieveWindow(achieve::Change change, int32_t id, int32_t completionTime = 0) {
    LastAchieveAnswer() = {id, completionTime};
    screens::TellWindow(screens::kAchieveTitleWindow, change);
}

}  // namespace

int Unflat_AchieveObjectiveDone(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveObjectiveDoneOpcode, 6, "achievement objective done")) return 0;
    if (!AchieveWindow()) return 0;
    // The result code is passed through unjudged, so the manager sees refusals as well as
    // successes.
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
        achievements->OnSubQuestAnswer(body.U8(0), body.I32(1), body.U8(5));
    return 0;
}

int Unflat_AchieveAccept(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveAcceptOpcode, 5, "achievement accept")) return 0;
    const bool window = AchieveWindow();
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    // With the window or the manager missing, the answer is dropped whole and the queued
    // completion is left as it was.
    if (!window || !achievements) return 0;
    // Runs before the result is looked at, so a refusal clears it as well.
    achievements->ClearCompletionQueued();
    if (body.U8(0) == 0) TellAchieveWindow(achieve::kStarted, body.I32(1));
    else ShowAchieveResultError(body.U8(0));
    return 0;
}

int Unflat_AchieveDrop(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveDropOpcode, 5, "achievement drop")) return 0;
    const bool window = AchieveWindow();
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (!window || !achievements) return 0;
    if (body.U8(0) == 0) TellAchieveWindow(achieve::kGivenUp, body.I32(1));
    else ShowAchieveResultError(body.U8(0));
    // Reached on both outcomes, but not when the window or the manager is missing.
    achievements->ClearCompletionQueued();
    return 0;
}

int Unflat_AchieveObjectiveCount(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveObjectiveCountOpcode, 7, "achievement objective count")) return 0;
    if (!AchieveWindow()) return 0;
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
        achievements->OnKillProgress(body.I32(0), body.U8(4), body.U16(5));
    return 0;
}

int Unflat_AchieveComplete(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveCompleteOpcode, 9, "achievement complete")) return 0;
    const bool window = AchieveWindow();
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (!window || !achievements) return 0;
    if (body.U8(0) == 0) {
        // The claim is the one answer that stores a completion time, taken from byte 5.
        TellAchieveWindow(achieve::kClaimed, body.I32(1), body.I32(5));
    } else {
        ShowAchieveResultError(body.U8(0));
        // A refused claim leaves the queue so that the objective reports resume.
        achievements->OnClaimRefused(body.I32(1));
    }
    // Stays outside the branches so that a successful claim clears it too; after a refusal it
    // follows OnClaimRefused.
    achievements->ClearCompletionQueued();
    return 0;
}

int Unflat_AchieveRemoved(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kAchieveRemovedOpcode, 4, "achievement removed")) return 0;
    // Needs only the window, not the manager. Without the window LastAchieveAnswer keeps its
    // earlier contents.
    if (AchieveWindow()) TellAchieveWindow(achieve::kRemoved, body.I32(0));
    return 0;
}

int Unflat_SetTitle(CProtocolData* packet) {
    MessageBody body(packet);
    // One result byte and a 4-byte title id, then the status words: word 0 starts at byte 5, word
    // 2 at byte 13. The size is derived from kWordCount so that the loop below stays within the
    // checked length.
    constexpr int32_t kSize = 5 + CharacterStatusMessage::kWordCount * 4;
    if (MessageBodyTooShort(body, kSetTitleOpcode, kSize, "set title")) return 0;
    if (body.U8(0) != 0) return 0;
    const int32_t titleId = body.I32(1);
    // The window is told before the local player is looked up, so it learns of the title even when
    // there is no player entity.
    screens::Deliver(screens::kCharacterWindow, character::kTitleSelected, int(titleId));
    CPlayer* local = g_pPlayerEntity;
    if (!local) return 0;
    CharacterStatusMessage message;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) message.words[i] = body.U32(5 + 4 * i);
    local->ApplyCharacterStatus(&message);
    local->SetTitle(EntityObjectClass::GetTitleNameById(titleId), titleId);
    return 0;
}

int Unflat_SetTitleNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kSetTitleNoticeOpcode, 13, "set title notice")) return 0;
    if (body.U8(0) != 0) return 0;
    const int32_t titleId = body.I32(9);
    // The entity key fills bytes 1 to 8, so the title id starts at 9, and 9 + 4 gives the 13 bytes
    // checked. An entity that is not found is passed over.
    if (EntityObjectClass* entity = worldmsg::Find(worldmsg::KeyAt(body, 1)))
        entity->SetTitle(EntityObjectClass::GetTitleNameById(titleId), titleId);
    return 0;
}

// One shared record, created on the first call and kept until the program ends. The reference
// stays valid, but the next answer overwrites what it shows.
AchieveAnswer& LastAchieveAnswer() {
    static AchieveAnswer answer;
    return answer;
}

// A null packer marks a message that is only received, a null unpack handler one whose answer is
// not handled. Flat_BytesN copies exactly N bytes from the sender's block, so N has to match what
// the sender supplies, such as 5 for an id and an index byte.
void RegisterQuestProgressProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kQuestAcceptOpcode, Flat_QuestAccept, Unflat_QuestAccept, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestObjectiveDoneOpcode, Flat_Bytes5, Unflat_QuestObjectiveDone, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestGiveUpOpcode, Flat_Bytes4, Unflat_QuestGiveUp, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestObjectiveCountOpcode, nullptr, Unflat_QuestObjectiveCount, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestRequest16Opcode, Flat_Bytes16, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestCompleteOpcode, Flat_Bytes32, Unflat_QuestComplete, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestTimeOpcode, nullptr, Unflat_QuestTime, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestEventOpcode, nullptr, Unflat_QuestEvent, kProtoFlagLink0);
    RegisterProtocolKind(core, kQuestRankingOpcode, Flat_Bytes8, Unflat_QuestRanking, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveObjectiveDoneOpcode, Flat_Bytes5, Unflat_AchieveObjectiveDone, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveCompleteOpcode, Flat_Bytes32, Unflat_AchieveComplete, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveAcceptOpcode, Flat_Bytes4, Unflat_AchieveAccept, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveDropOpcode, Flat_Bytes4, Unflat_AchieveDrop, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveObjectiveCountOpcode, nullptr, Unflat_AchieveObjectiveCount, kProtoFlagLink0);
    RegisterProtocolKind(core, kAchieveRemovedOpcode, nullptr, Unflat_AchieveRemoved, kProtoFlagLink0);
    RegisterProtocolKind(core, kSetTitleOpcode, Flat_Bytes4, Unflat_SetTitle, kProtoFlagLink0);
    RegisterProtocolKind(core, kSetTitleNoticeOpcode, nullptr, Unflat_SetTitleNotice, kProtoFlagLink0);
}

int SendSetTitle(int32_t titleId) {
    CDisposer* core = CDisposer::GetInstance();
    uint8_t block[4];
    // Writes the id low byte first whatever the machine's byte order: 300 becomes 2C 01 00 00 and
    // -1 becomes FF FF FF FF. The 4 bytes match the Flat_Bytes4 registered for this opcode.
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(uint32_t(titleId) >> (8 * i));
    // Without a core nothing is sent and the result is 1.
    return core ? core->SendProtocol(kSetTitleOpcode, block, g_NullNuvorID2) : 1;
}
