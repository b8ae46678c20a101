// The quest lists of the map login, what is sent when the game starts, the class-change request and
// the guild-creation reset.
#include "quest/QuestSystemManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestHelpers.h"
#include "quest/QuestSystem.h"
#include "quest/SubQuestSystem.h"
#include "utility/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <set>

using questkit::ContentOn;
using questkit::EngineError;
using questkit::SendBlock;

// Each entry is 5 bytes: the quest id and one value byte. Ids without a record are passed over,
// and a null list does nothing.
void QuestSystemManager::OnCompletedQuestList(const uint8_t* entries, int count) {
    for (int i = 0; entries && i < count; ++i) {
        const uint8_t* entry = entries + size_t(i) * 5;
        const int id = le::I32(entry);
        const CQuestInfo* record = m_QuestInfoMap.Find(id);
        if (!record) continue;
        // Repeatable quests stay out of the completed list but still get their value below. The
        // second test keeps a quest that is already there from being added twice; list and index
        // must grow together.
        if (!record->IsRepeatable() && !IsQuestCompleted(id)) {
            m_completed.push_back(record);
            AddToCompletedIndex(record);
        }
        SetCompletedQuestValue(id, entry[4]);
    }
}

void QuestSystemManager::SetCompletedQuestValue(int questId, int value) { m_completedValues[questId] = value; }

// Reports wait here because the lists arrive at map login; OnGameStart sends them and empties the
// queue.
void QuestSystemManager::AddPendingSubQuestReport(int questId, uint8_t index) {
    m_pendingReports.push_back(PendingReport{questId, index});
}

void QuestSystemManager::RestoreAcceptedQuest(const uint8_t* entry) { RestoreEntry(entry, false); }
void QuestSystemManager::RestoreAcceptedQuestEx(const uint8_t* entry) { RestoreEntry(entry, true); }

// Both forms share the id at byte 0, the seconds at 5 and the objective slots. The extended form
// also has the ranking end time at 74 and the list value at 94.
void QuestSystemManager::RestoreEntry(const uint8_t* entry, bool extended) {
    const int id = le::I32(entry);
    if (id < 0) return;
    QuestSystem* quest = GetPreviewQuest(id);
    if (!quest) {
        char text[64];
        if (extended) std::snprintf(text, sizeof text, "Wrong QuestID! : %d", id);
        else std::snprintf(text, sizeof text, "Wrong QuestID!");
        EngineError(text);
        return;
    }
    if (quest->IsAccepted()) return;  // listed twice: the first entry holds
    // Reset rebuilds the objectives and refills the clock, so it must run before anything is taken
    // over from the entry, or it would wipe it.
    quest->Reset();
    if (extended) {
        quest->SetListValue(entry[94]);
        if (quest->IsTimedRanking()) {
            // The entry gives the end as a moment on the server's clock. With an end of 5000 and a
            // server time of 4400, 600 seconds are left, and for a ranking quest SetElapsedTime
            // takes the time left and starts the clock.
            const int32_t end = le::I32(entry + 74);
            if (m_serverTime < end) quest->SetElapsedTime(end - m_serverTime, -1);
            else m_expiredRankingQuests.push_back(id);
        } else {
            // Here the number is the time already used, and -1 addresses the quest's own clock
            // rather than an objective's.
            quest->SetElapsedTime(le::U16(entry + 5), -1);
        }
    } else {
        quest->SetElapsedTime(le::U16(entry + 5), -1);
    }
    // This state has no case of its own in SetState, so restoring a quest opens no dialog.
    quest->SetState(QuestSystem::kRestored);
    AddAcceptedQuest(quest);
    // The entry has a fixed number of objective slots; a quest with more objectives must not read
    // past them.
    const unsigned objectives = unsigned(std::min<size_t>(quest->GetSubQuestCount(), kObjectiveSlots));
    for (unsigned i = 0; i < objectives; ++i) {
        SubQuestSystem* objective = quest->GetSubQuest(i);
        const uint8_t* progress = entry + kObjectiveAt + size_t(i) * kObjectiveSize;
        const int count = le::U16(progress);
        const bool done = progress[2] != 0;
        const int elapsed = le::U16(progress + 3);
        if (objective->HasTimeLimit()) objective->SetElapsedTime(elapsed);
        const int type = objective->GetType(), target = objective->GetTarget();
        // A finished objective is completed without a report to the server. The types that count
        // are filled up to their target first.
        if (done) {
            if (type == 2 || type == 7 || type == 8 || type == 9 || type == 10) objective->SetCount(target);
            quest->CompleteSubQuest(objective);
            continue;
        }
        // An objective that is not marked done can still have reached its target. Types 2, 7 and 8
        // are then reported at game start, while 9 and 10 are completed here at once.
        switch (type) {
            case 2: case 7: case 8:
                objective->SetCount(count);
                if (count >= target) AddPendingSubQuestReport(id, objective->GetIndex());
                break;
            case 9: case 10:
                objective->SetCount(count);
                if (count >= target) quest->CompleteSubQuest(objective);
                break;
            case 3: {
                const bool itemsShort = objective->CheckItemCondition();
                // A false result from either check queues the report; the guild level is looked at
                // only for extended entries.
                if (!itemsShort || (extended && !objective->CheckGuildLevelCondition()))
                    AddPendingSubQuestReport(id, objective->GetIndex());
                break;
            }
            case 1:
                // The count comes from the items the player holds now, not from the entry; without
                // a player or slots it is 0.
                if (extended) {
                    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
                    const int held = slots ? slots->CountItemsByType(uint32_t(objective->GetRecord()->GetTargetId())) : 0;
                    objective->SetCount(held);
                    if (held >= target) AddPendingSubQuestReport(id, objective->GetIndex());
                }
                break;
            default: break;
        }
    }
    // Marks and windows are refreshed last, when the objectives have their restored counts and
    // states.
    RefreshNpcMarkByType(quest->GetRecord()->GetNpcId());
    RefreshQuestWindowsEx(true);
}

void QuestSystemManager::OnGameStart() {
    // Quest id -1 and index 255 mean no quest and no objective, so such reports are dropped.
    for (const PendingReport& report : m_pendingReports)
        if (report.questId != -1 && report.index != 255) SendSubQuestReport(report.questId, report.index);
    m_pendingReports.clear();
    // The loop runs over a copy, so a change to the completed list during the requests cannot
    // upset it.
    if (ContentOn(43))
        for (const CQuestInfo* record : std::vector<const CQuestInfo*>(m_completed)) RequestClassChange(record);
    // These are the ranking quests whose end RestoreEntry found already passed; the server is
    // asked to give each one up.
    if (ContentOn(73))
        for (int id : m_expiredRankingQuests) {
            uint8_t block[4];
            le::PutU32(block, uint32_t(id));
            SendBlock(kQuestGiveUpOpcode, block);
        }
}

// Nothing is sent unless the quest is a class-change quest and the player is at least level 50
// with an advanced class type.
void QuestSystemManager::RequestClassChange(const CQuestInfo* record) {
    CPlayer* player = g_pPlayerEntity;
    if (!record || !record->IsClassChangeQuest() || !player) return;
    const CharacterStatusRecord* status = player->GetStatus();
    const int level = status ? status->level : player->GetLevel();
    if (level < 50 || !CPlayer::IsAdvancedClassType(player->GetTypeWord())) return;
    const int kind = record->GetClassChangeKind();
    // The step is added to the player's type word below. Kind 9 gives 2 and kind 10 gives 1; a
    // kind outside 0 to 15 leaves the type as it is.
    int step = 0;
    if ((kind >= 0 && kind <= 3) || kind == 8 || kind == 10 || kind == 12 || kind == 14) step = 1;
    else if ((kind >= 4 && kind <= 7) || kind == 9 || kind == 11 || kind == 13 || kind == 15) step = 2;
    // If the completion NPC is not in the scene, the request carries its type from the record and
    // the id 0.
    uint32_t npcType = uint32_t(record->GetCompletionNpcId()), npcId = 0;
    if (g_pSceneGraph)
        if (EntityObjectClass* npc = g_pSceneGraph->FindEntityByType(npcType)) {
            npcType = npc->key.type;
            npcId = npc->key.id;
        }
    if (record->GetQuestId() == -1) return;
    uint8_t block[16];
    le::PutU32(block, npcType);
    le::PutU32(block + 4, npcId);
    le::PutU32(block + 8, uint32_t(record->GetQuestId()));
    le::PutU32(block + 12, player->GetTypeWord() + uint32_t(step));
    SendBlock(kQuestClassChangeOpcode, block);
}

// Takes the quest and the whole chain of quests before it out of the completed list. The values in
// m_completedValues stay.
void QuestSystemManager::SetGuildCreateQuestToIncomplete(int questId) {
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (!record) {
        EngineError("SetGuildCreateQuestToIncomplete NULL quest id : QuestSystemManager");
        return;
    }
    std::vector<int> ids{questId};
    // The set ends the walk when a quest comes up again: a chain 12, 11, 12 stops after two
    // instead of running for ever.
    std::set<int> seen{questId};
    for (const CQuestInfo* at = m_QuestInfoMap.Find(record->GetPrevQuestId()); at && seen.insert(at->GetQuestId()).second;
         at = m_QuestInfoMap.Find(at->GetPrevQuestId()))
        ids.push_back(at->GetQuestId());
    for (int id : ids) {
        auto at = std::find_if(m_completed.begin(), m_completed.end(),
                               [id](const CQuestInfo* r) { return r->GetQuestId() == id; });
        if (at != m_completed.end()) m_completed.erase(at);
    }
    // The index is built from the list, so it must be rebuilt after the removals and before the
    // windows are redrawn.
    RebuildCompletedIndex();
    RefreshQuestWindowsEx(true);
}
