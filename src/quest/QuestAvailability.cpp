// Which quests the player may take, which NPC offers what, the NPC quest marks and the quest rows of
// the NPC talk menu.
#include "quest/QuestSystemManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestSystem.h"
#include "quest/SubQuestSystem.h"
#include "tables/TextMgr.h"
#include "quest/QuestHelpers.h"

#include <algorithm>
#include <cstdio>
#include <set>

using questkit::ContentOn;
using questkit::EngineError;
using questkit::Text;

namespace {

// Prefers the level in the status record and falls back to the player's own level when there is no
// record. Without a player it is 0, which fails a minimum level test.
int PlayerStatusLevel() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const CharacterStatusRecord* status = player->GetStatus();
    return status ? status->level : player->GetLevel();
}

// Walks a chain forward from a record; an id met before ends the walk.
template <typename Test>
bool ChainHas(const CQuestInfoMap& map, const CQuestInfo* record, Test test) {
    // Inserting an id a second time fails, so a chain that loops, say 5 to 7 and back to 5, ends
    // after 7 instead of running forever. An unknown next id gives null and ends the walk as well.
    std::set<int> seen;
    while (record && seen.insert(record->GetQuestId()).second) {
        if (test(*record)) return true;
        record = map.Find(record->GetNextQuestId());
    }
    return false;
}

// Ids ordered by quest level, one level keeping list order.
void SortByLevel(const CQuestInfoMap& map, std::vector<int>& ids) {
    // The ids must be known to the map, because the found records are used without a null test.
    // GetNpcQuestLists meets this by listing an id only after its record was found.
    std::stable_sort(ids.begin(), ids.end(), [&map](int a, int b) {
        return map.Find(a)->GetQuestLevel() < map.Find(b)->GetQuestLevel();
    });
}

}  // namespace

// Both ends count: a range of 10 to 20 accepts level 10 and level 20.
bool QuestSystemManager::IsLevelInRange(const CQuestInfo* record) const {
    const CPlayer* player = g_pPlayerEntity;
    if (!record || !player) return false;
    const int level = player->GetTotalLevel();
    return record->GetRequiredLevel() <= level && level <= record->GetMaxLevel();
}

// The mask's high byte is a set of race bits, while its low four bits are a class number compared
// for equality, with 0 admitting every class. Mask 0x0102 admits type 0x0102, since the race bits
// meet and the class is 2, but refuses type 0x0101. The mask 0xFF00 passes before the player is
// looked at, so it holds even without one.
bool IsQuestClassAllowed(const CQuestInfo* record) {
    if (!record) return false;
    const uint16_t mask = record->GetRaceClassMask();
    if (mask == 0xFF00) return true;
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    const uint32_t type = player->GetTypeWord() & 0xFFFF;
    const uint32_t race = (type >> 8) & 0xFF;
    return ((mask >> 8) & race) != 0 && ((mask & 0x0F) == 0 || (mask & 0x0F) == (type & 3));
}

// Each listed item must be held in at least its count, compared as 16-bit values. An empty list
// passes; without a player or slot manager the held count is 0, so an item with a nonzero 16-bit
// count fails.
bool QuestHasRequiredItems(const CQuestInfo* record) {
    if (!record) return false;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    for (const auto& [itemType, count] : record->GetRequiredItems()) {
        const int held = slots ? uint16_t(slots->CountItemsByType(uint32_t(itemType))) : 0;
        if (held < uint16_t(count)) return false;
    }
    return true;
}

// A previous id of -1 means there is nothing to finish first, even for a chained quest.
bool QuestSystemManager::IsPrerequisiteMet(const CQuestInfo* record) const {
    if (!record) return false;
    return !record->IsChained() || record->GetPrevQuestId() == -1 || IsQuestCompleted(record->GetPrevQuestId());
}

// Concerns just the quests whose chain reaches a class change; others pass at once. Such a quest
// needs an advanced class type, and is refused while another chain of this sort is under way or
// once a class change quest is completed.
bool QuestSystemManager::IsClassChangeRuleMet(const CQuestInfo* record) const {
    if (!record) return false;
    if (!IsClassChangeChain(record)) return true;
    const CPlayer* player = g_pPlayerEntity;
    if (!player || !CPlayer::IsAdvancedClassType(player->GetTypeWord())) return false;
    return !HasClassChangeQuestAccepted() && !FindCompletedClassChangeRecord();
}

// A player counts as leader when the guild id equals the player's own character id.
bool QuestSystemManager::IsGuildLeaderRuleMet(const CQuestInfo* record) const {
    if (!record) return false;
    if (!record->IsGuildLeaderOnly()) return true;
    const CPlayer* player = g_pPlayerEntity;
    return player && player->GetGuildId() == player->GetCharacterId();
}

// The standing rules are alternatives: one that holds is enough. Kind 15 is tested against the
// player's first standing pair and kind 16 against the second; other kinds and subject 0 are
// ignored, and a record with no rule left passes. With a kind 15 rule for subject 3 from 100 to
// 500, a first pair of 3 and 250 passes, while 3 and 50 does not.
bool MeetsLineRequirements(const CQuestInfo* record) {
    if (!record) return false;
    const CPlayer* player = g_pPlayerEntity;
    bool any = false;
    for (const QuestRequirement& rule : record->GetStandingRules()) {
        if (rule.subject == 0 || (rule.kind != 15 && rule.kind != 16)) continue;
        any = true;
        if (!player) continue;
        const CPlayer::StandingPair& pair = player->standing[rule.kind == 15 ? 0 : 1];
        if (pair.id == rule.subject && pair.value >= uint32_t(rule.lower) && pair.value <= uint32_t(rule.upper))
            return true;
    }
    return !any;
}

// Standing rules and the accepted or completed state are not part of this test; callers that care
// about them must check them separately, as GetQuestAvailabilityById does.
bool QuestSystemManager::CanAcceptQuest(const CQuestInfo* record) const {
    return IsQuestClassAllowed(record) && QuestHasRequiredItems(record) && IsLevelInRange(record) &&
           IsPrerequisiteMet(record) && IsClassChangeRuleMet(record) && IsGuildLeaderRuleMet(record);
}

// The walk starts at the record itself and goes forward, so an early step counts because of a
// later class change quest, but a step after that quest does not.
bool QuestSystemManager::IsClassChangeChain(const CQuestInfo* record) const {
    return ChainHas(m_QuestInfoMap, record, [](const CQuestInfo& r) { return r.IsClassChangeQuest(); });
}

bool QuestSystemManager::IsGuildCreationChain(int questId) const {
    return ChainHas(m_QuestInfoMap, m_QuestInfoMap.Find(questId),
                    [](const CQuestInfo& r) { return r.IsGuildCreationQuest(); });
}

// Looks at the whole chain, so a preparatory step under way already blocks a second class change
// chain.
bool QuestSystemManager::HasClassChangeQuestAccepted() const {
    for (const QuestSystem* quest : m_accepted)
        if (IsClassChangeChain(quest->GetRecord())) return true;
    return false;
}

// Tests the completed quest alone and not its chain. Otherwise finishing the first step would make
// IsClassChangeRuleMet refuse the next step of the same chain.
const CQuestInfo* QuestSystemManager::FindCompletedClassChangeRecord() const {
    for (const CQuestInfo* record : m_completed)
        if (record->IsClassChangeQuest()) return record;
    return nullptr;
}

int QuestSystemManager::GetCompletedClassChangeQuestId() const {
    const CQuestInfo* record = FindCompletedClassChangeRecord();
    return record ? record->GetQuestId() : -1;
}

// The kind is written just on success, which needs a completed class change quest, status level 50
// or more and an advanced class type; on false the caller's value is untouched.
bool QuestSystemManager::GetCompletedClassChangeKind(int& kind) const {
    const CQuestInfo* record = FindCompletedClassChangeRecord();
    const CPlayer* player = g_pPlayerEntity;
    if (!record || !player || PlayerStatusLevel() < 50 || !CPlayer::IsAdvancedClassType(player->GetTypeWord()))
        return false;
    kind = record->GetClassChangeKind();
    return true;
}

int QuestSystemManager::GetCompletedGuildQuestId() const {
    for (const CQuestInfo* record : m_completed)
        if (record->IsGuildCreationQuest()) return record->GetQuestId();
    return -1;
}

// Gives 0 for nothing to offer, 1 for accepted and 2 for a quest that can be taken. Accepted is
// tested before completed, so a repeatable quest taken again gives 1. A completed repeatable quest
// gives 2 without passing the acceptance rules again.
int QuestSystemManager::GetQuestAvailabilityById(int questId, const CQuestInfo* record) const {
    if (!record) record = m_QuestInfoMap.Find(questId);
    if (!record || record->IsHidden()) return 0;
    if (IsQuestAccepted(questId)) return 1;
    if (IsQuestCompleted(questId)) return record->IsRepeatable() ? 2 : 0;
    return MeetsLineRequirements(record) && CanAcceptQuest(record) ? 2 : 0;
}

// Returns the highest state among the NPC's quests, so one that can be taken outranks one under
// way. The level matters just for a quest whose standing rules fail: with level 50, such a quest
// of level 55 is still examined and one of level 50 is skipped.
int QuestSystemManager::GetNpcQuestAvailability(int npcType, int level) const {
    const std::vector<int32_t>* ids = m_QuestInfoMap.FindNpcQuests(npcType);
    if (!ids) return 0;
    int best = 0;
    for (int32_t id : *ids) {
        const CQuestInfo* record = m_QuestInfoMap.Find(id);
        if (!record || !(MeetsLineRequirements(record) || level < record->GetQuestLevel())) continue;
        best = std::max(best, GetQuestAvailabilityById(id, record));
    }
    return best;
}

// Accepted quests are checked first, and the first one that involves this NPC settles the mark: 1
// when it can be handed in here or this is the current goto target, 3 for another goto target.
// Those paths return before the startable flag is set.
void QuestSystemManager::RefreshNpcQuestMark(int npcType, CNpc& npc) const {
    for (const QuestSystem* quest : m_accepted) {
        if (quest->IsCompletionNpc(npcType) && (quest->AreAllSubQuestsComplete() || quest->IsCurrentGotoTarget(npcType))) {
            npc.SetQuestMark(1);
            return;
        }
        if (quest->HasGotoTarget(npcType)) {
            npc.SetQuestMark(3);
            return;
        }
    }
    // The flag and the mark use separate queries: the flag asks with level 0, the mark with ten
    // below the player's level. The mark becomes 0 for a quest to take, 2 for one under way and -1
    // for neither.
    const int a = GetNpcQuestAvailability(npcType, 0);
    npc.SetHasStartableQuest(a == 1 || a == 2 ? 1 : 0);
    const int level = g_pPlayerEntity ? g_pPlayerEntity->GetTotalLevel() : 0;
    const int b = GetNpcQuestAvailability(npcType, level - 10);
    npc.SetQuestMark(b == 2 ? 0 : b == 1 ? 2 : -1);
}

// These codes differ from the quest marks above the NPC: 1 is a finished quest to hand in, 2 a
// goto target, 3 a quest to take and 0 nothing. The order of the accepted quests decides between 1
// and 2.
int QuestSystemManager::GetNpcMiniMapMark(int npcType) const {
    for (const QuestSystem* quest : m_accepted) {
        if (quest->AreAllSubQuestsComplete() && quest->IsCompletionNpc(npcType)) return 1;
        if (quest->HasGotoTarget(npcType)) return 2;
    }
    const int level = g_pPlayerEntity ? g_pPlayerEntity->GetTotalLevel() : 0;
    return GetNpcQuestAvailability(npcType, level - 10) == 2 ? 3 : 0;
}

// The cast yields null both when no entity is found and when the entity is not an NPC, so either
// case is passed over.
void QuestSystemManager::RefreshNpcMarkByType(int npcType) const {
    if (!g_pSceneGraph) return;
    if (auto* npc = dynamic_cast<CNpc*>(g_pSceneGraph->FindEntityByType(uint32_t(npcType))))
        RefreshNpcQuestMark(npcType, *npc);
}

// Covers the goto targets (objective type 0), the giver and the completion NPC, whose marks can
// depend on this quest's state.
void QuestSystemManager::RefreshQuestNpcMarks(int questId) const {
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (!record) return;
    for (int i = 0; i < record->GetSubQuestCount(); ++i) {
        const SubQuestData* sub = record->GetSubQuest(i);
        if (sub && sub->GetType() == 0) RefreshNpcMarkByType(sub->GetTargetId());
    }
    RefreshNpcMarkByType(record->GetNpcId());
    RefreshNpcMarkByType(record->GetCompletionNpcId());
}

// Sorts the NPC's quests by the same rules as GetQuestAvailabilityById. The order must be
// repeatable, because the menu's indexes are resolved against freshly built lists.
void QuestSystemManager::GetNpcQuestLists(int npcType, std::vector<int>& available, std::vector<int>& accepted) const {
    available.clear();
    accepted.clear();
    const std::vector<int32_t>* ids = m_QuestInfoMap.FindNpcQuests(npcType);
    if (!ids) return;
    for (int32_t id : *ids) {
        const CQuestInfo* record = m_QuestInfoMap.Find(id);
        if (!record || record->IsHidden()) continue;
        if (IsQuestAccepted(id)) accepted.push_back(id);
        else if (IsQuestCompleted(id)) {
            if (record->IsRepeatable()) available.push_back(id);
        } else if (MeetsLineRequirements(record) && CanAcceptQuest(record)) {
            available.push_back(id);
        }
    }
    SortByLevel(m_QuestInfoMap, available);
    SortByLevel(m_QuestInfoMap, accepted);
}

std::vector<QuestSystemManager::NpcQuestMenuRow> QuestSystemManager::NpcQuestMenuRows(int npcType) const {
    std::vector<NpcQuestMenuRow> menu;
    std::vector<int> available, accepted;
    GetNpcQuestLists(npcType, available, accepted);
    const bool alt = ContentOn(95);
    // One counter runs through both lists. With two available quests and one accepted, the
    // accepted one gets index 2, which SelectNpcQuest turns back into the first accepted entry.
    int entry = 0;
    auto addRows = [&](const std::vector<int>& ids, int stateText) {
        for (int id : ids) {
            const CQuestInfo* record = m_QuestInfoMap.Find(id);
            const int index = entry++;
            // The menu's index counts every quest of both lists, so a quest whose standing rule no
            // longer holds keeps its place and the rows after it still select their own quest.
            if (!MeetsLineRequirements(record)) continue;
            char prefix[32];
            const int level = record->GetQuestLevel();
            // Levels above 115 are shown as the excess: 115 gives "[115] " and 120 gives "(+5) ".
            if (level < 116) std::snprintf(prefix, sizeof prefix, "[%d] ", level);
            else std::snprintf(prefix, sizeof prefix, "(+%d) ", level - 115);
            std::string row = prefix + record->GetName() + " ";
            if (!ContentOn(73)) row += Text(stateText);
            else if (record->IsTimedRanking()) row += std::string("[") + Text(600013) + "]";
            row += GetStandingRuleText(record, std::string());
            menu.push_back({std::move(row), alt && record->UsesAltDialogs() ? 19 : 18, index});
        }
    };
    addRows(available, 11007);
    addRows(accepted, 11008);
    return menu;
}

// The lists are built anew, so the index selects the right quest only while the quest state is the
// same as when the menu was made. An index past both lists does nothing.
void QuestSystemManager::SelectNpcQuest(int npcType, int index) {
    std::vector<int> available, accepted;
    GetNpcQuestLists(npcType, available, accepted);
    if (index < 0) return;
    if (size_t(index) < available.size()) {
        const int id = available[size_t(index)];
        // A player who already has a guild gets a message instead of a quest whose chain leads to
        // founding one.
        if (id != -1 && IsGuildCreationChain(id) && g_pGuildDataMgr && g_pGuildDataMgr->HasGuild()) {
            ShowTextBox(Text(7648));
            return;
        }
        OpenQuestRequest(id);
    } else if (size_t(index) - available.size() < accepted.size()) {
        // Indexes below the available count were handled above, so this subtraction cannot wrap.
        if (QuestSystem* quest = FindAcceptedQuest(accepted[size_t(index) - available.size()]))
            quest->SetState(QuestSystem::kReminder);
    }
}

// Follows a finished quest with the next one, where -1 means there is none. An unknown id is
// reported as an engine error, while a hidden quest is passed over silently.
void QuestSystemManager::OfferNextQuest(int finisherType, int questId) {
    if (questId == -1) return;
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (!record) {
        EngineError("Invalid QuestID!");
        return;
    }
    if (record->IsHidden()) return;
    // When another NPC gives the next quest, no request opens here; that NPC's mark is refreshed
    // instead.
    if (finisherType != record->GetNpcId()) {
        RefreshNpcMarkByType(record->GetNpcId());
        return;
    }
    if (!g_pSceneGraph || !g_pSceneGraph->FindEntityByType(uint32_t(record->GetNpcId()))) return;
    char text[96];
    // A next quest already under way, or completed and not repeatable, is reported as an error.
    // Failing the acceptance rules is an ordinary case and stays silent.
    if (IsQuestAccepted(questId)) {
        std::snprintf(text, sizeof text, "Error : NextQuest is Doing(id : %d)", questId);
        EngineError(text);
    } else if (IsQuestCompleted(questId) && !record->IsRepeatable()) {
        std::snprintf(text, sizeof text, "Error : NextQuest is Completed(id : %d)", questId);
        EngineError(text);
    } else if (CanAcceptQuest(record)) {
        OpenQuestRequest(questId);
    }
}

// The given text comes back unchanged when no rule of kind 15 or 16 has a subject. Otherwise it is
// replaced by a tag of the standing's name and the rule's lower bound.
std::string QuestSystemManager::GetStandingRuleText(const CQuestInfo* record, const std::string& buffer) const {
    std::string out = buffer;
    if (!record) return out;
    for (const QuestRequirement& rule : record->GetStandingRules()) {
        if (rule.subject == 0 || (rule.kind != 15 && rule.kind != 16)) continue;
        char text[128];
        std::snprintf(text, sizeof text, "[%s-%d]", GetStandingName(rule.subject).c_str(), rule.lower);
        out = text;
    }
    return out;
}
