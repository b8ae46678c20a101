#include "quest/QuestSystemManager.h"
#include "Interface3/Quest/UIQuestAlarmList.h"

#include "EntityObject/Npc.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "app/ContentsManager.h"
#include "app/DeveloperTrace.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

int LoadQuestDataFile(CQuestInfoMap& map, const std::string& path, int kind) {
    const int result = map.Load(path.c_str(), kind);
    char line[320];
    if (result == 1)
        std::snprintf(line, sizeof line, "quest data %s: %d records", path.c_str(), map.GetCount());
    else
        std::snprintf(line, sizeof line, "quest data %s: not read (%d)", path.c_str(), result);
    DeveloperTrace(line);
    return result;
}

QuestSystemManager::QuestSystemManager(const std::string& dataRoot)
    : m_LoadResult(LoadQuestDataFile(m_QuestInfoMap, dataRoot + "\\data\\quest.bin", 1)) {}

AchieveSystemManager::AchieveSystemManager(const std::string& dataRoot)
    : m_LoadResult(LoadQuestDataFile(m_QuestInfoMap, dataRoot + "\\data\\questAch.bin", 2)) {}

void QuestSystemManager::AddQuestProgress(int32_t questId, const uint8_t* record, size_t size) {
    m_progress[questId].assign(record, record + size);
}

bool QuestSystemManager::IsSubQuestDone(int32_t questId, int k) const {
    auto at = m_progress.find(questId);
    if (at == m_progress.end()) return false;
    const CQuestInfo* info = m_QuestInfoMap.Find(questId);
    const int count = info ? info->GetObjectiveCount() : int(kObjectiveSlots);
    if (k < 0 || k >= count || size_t(k) >= kObjectiveSlots) return true;
    const size_t done = kObjectiveAt + size_t(k) * kObjectiveSize + 2;
    return done < at->second.size() && at->second[done] != 0;
}

void QuestSystemManager::CompleteObjective(int32_t questId, int index) {
    auto at = m_progress.find(questId);
    if (at == m_progress.end() || index < 0 || size_t(index) >= kObjectiveSlots) return;
    const size_t done = kObjectiveAt + size_t(index) * kObjectiveSize + 2;
    if (done < at->second.size()) at->second[done] = 1;
    if (index < 5) {
        if (m_objectiveRecord.questId != questId) {
            ResetObjectiveRecord();
            m_objectiveRecord.questId = questId;
        }
        m_objectiveRecord.flags[index] = 1;
    }
}

void QuestSystemManager::UpdateObjective(int32_t questId, int index, int count) {
    auto at = m_progress.find(questId);
    if (at == m_progress.end() || index < 0 || size_t(index) >= kObjectiveSlots) return;
    const CQuestInfo* info = m_QuestInfoMap.Find(questId);
    const SubQuestData* objective = info ? info->GetObjective(int8_t(index)) : nullptr;
    if (info && (!objective || !dynamic_cast<const KillSubQuestData*>(objective))) return;
    const size_t field = kObjectiveAt + size_t(index) * kObjectiveSize;
    if (field + 1 < at->second.size()) {
        at->second[field] = uint8_t(count);
        at->second[field + 1] = uint8_t(count >> 8);
    }
    m_killProgress = KillProgress{questId, uint8_t(index), count};
}

bool QuestSystemManager::GetObjectiveFlag(int32_t questId, int k) const {
    if (k < 0 || k > 4 || m_objectiveRecord.questId != questId) return false;
    return m_objectiveRecord.flags[k] != 0;
}

void QuestSystemManager::ResetObjectiveRecord() { m_objectiveRecord = ObjectiveRecord(); }

int32_t QuestSystemManager::GetKillProgress(int32_t questId, uint8_t slot) const {
    return m_killProgress.questId == questId && m_killProgress.slot == slot ? m_killProgress.count : 0;
}

int QuestSystemManager::GetObjectiveCount(int32_t questId, int index) const {
    auto at = m_progress.find(questId);
    if (at == m_progress.end() || index < 0 || size_t(index) >= kObjectiveSlots) return 0;
    const size_t field = kObjectiveAt + size_t(index) * kObjectiveSize;
    if (field + 1 >= at->second.size()) return 0;
    return at->second[field] | (at->second[field + 1] << 8);
}

void QuestSystemManager::SetObjectiveCount(int32_t questId, int index, int count) {
    auto at = m_progress.find(questId);
    if (at == m_progress.end() || index < 0 || size_t(index) >= kObjectiveSlots) return;
    const size_t field = kObjectiveAt + size_t(index) * kObjectiveSize;
    if (field + 1 >= at->second.size()) return;
    at->second[field] = uint8_t(count);
    at->second[field + 1] = uint8_t(count >> 8);
}

bool QuestSystemManager::IsObjectiveActive(int32_t questId, const CQuestInfo& info, const SubQuestData& objective) const {
    for (uint8_t required : objective.GetRequiredObjectives()) {
        if (required == 255) continue;
        // Prerequisites name record indexes; the done bytes follow the quest's order.
        for (int k = 0; k < info.GetObjectiveCount(); ++k)
            if (info.GetObjectives()[size_t(k)]->GetNumber() == required && !IsSubQuestDone(questId, k)) return false;
    }
    return true;
}

void QuestSystemManager::NotifySubQuestEvent(int type, int value) {
    (void)value;
    for (const auto& entry : m_progress) {
        const int32_t questId = entry.first;
        const CQuestInfo* info = m_QuestInfoMap.Find(questId);
        if (!info) continue;
        for (int k = 0; k < info->GetObjectiveCount() && size_t(k) < kObjectiveSlots; ++k) {
            const SubQuestData& objective = *info->GetObjectives()[size_t(k)];
            if (objective.GetType() != type || IsSubQuestDone(questId, k) || !IsObjectiveActive(questId, *info, objective))
                continue;
            if (type == 3) UpdateCondition(questId, k, objective);
        }
    }
}

bool QuestSystemManager::UpdateCondition(int32_t questId, int index, const SubQuestData& objective) {
    constexpr int kHoldItems = 101;
    const int32_t* condition = objective.GetConditionValues();
    if (condition[0] != kHoldItems) return true;
    const int32_t itemType = condition[1], needed = condition[2];
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots || needed <= 0) return true;
    const int held = std::min(slots->CountItemsByType(uint32_t(itemType)), int(needed));
    const int count = GetObjectiveCount(questId, index);
    if (held == count) return true;
    SetObjectiveCount(questId, index, held);
    if (held > count) {
        CItemScriptManager* scripts = GetItemScriptManager();
        const CItemScript* script = scripts ? scripts->Find(itemType) : nullptr;
        CTextMgr* texts = CTextMgr::GetInstance();
        MainInterfaceClass* main = GetMainInterface();
        CQuestItemDisplayer* displayer = main ? main->GetQuestDisplayer() : nullptr;
        if (script && texts && displayer) {
            char line[1024];
            std::snprintf(line, sizeof line, "%s %s %d%s %s", script->displayName.c_str(), texts->GetText(1100022), held,
                          texts->GetText(1100003), texts->GetText(1100023));
            displayer->ShowText(line);
        }
        ReevaluateQuests();
    }
    if (held >= needed) {
        // The objective stays open until the server confirms it.
        uint8_t block[5];
        const uint32_t id = uint32_t(objective.GetQuestId());
        for (int i = 0; i < 4; ++i) block[i] = uint8_t(id >> (8 * i));
        block[4] = objective.GetNumber();
        if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kQuestObjectiveDoneOpcode, block, g_NullNuvorID2);
    }
    return true;
}

void AchieveSystemManager::SetAchievements(const uint8_t* entries, int count) {
    m_done.clear();
    if (entries && count > 0) m_done.assign(entries, entries + size_t(count) * kEntrySize);
}

void AchieveSystemManager::AddAchievementProgress(int32_t id, const uint8_t* record, size_t size) {
    m_progress[id].assign(record, record + size);
}

void QuestSystemManager::RefreshNpcQuestMark(CNpc& npc) const {
    int mark = -1;
    uint8_t startable = 0;
    NpcQuestMark(npc.key.type, mark, startable);
    npc.SetHasStartableQuest(startable);
    npc.SetQuestMark(mark);
}

int QuestSystemManager::GetNpcQuestState(const EntityKey& npc) const {
    int mark = -1;
    uint8_t startable = 0;
    NpcQuestMark(npc.type, mark, startable);
    return mark == 3 ? 3 : startable ? 1 : 0;
}

void QuestSystemManager::NpcQuestMark(uint32_t typeWord, int& mark, uint8_t& startable) const {
    mark = -1;
    startable = 0;
    for (const auto& [questId, progress] : m_progress) {
        const CQuestInfo* info = m_QuestInfoMap.Find(questId);
        if (info && uint32_t(info->GetCompleteNpcId()) == typeWord) mark = 3;
    }
    if (const std::vector<int32_t>* offered = m_QuestInfoMap.FindNpcQuests(int32_t(typeWord)))
        for (int32_t questId : *offered)
            if (!m_completed.count(questId) && !m_progress.count(questId)) startable = 1;
    if (mark < 0 && startable) mark = 0;
}

bool QuestSystemManager::SelectNpcQuest(uint32_t npcTypeWord, int index) {
    const std::vector<int32_t>* offered = m_QuestInfoMap.FindNpcQuests(int32_t(npcTypeWord));
    if (!offered || index < 0 || size_t(index) >= offered->size()) return false;
    return ShowQuestInfo((*offered)[size_t(index)], 0, 0);
}

int QuestSystemManager::AddNpcQuestRows(uint32_t npcTypeWord, CUIControlListBox& list,
                                        std::vector<int32_t>& rowEntries) const {
    const std::vector<int32_t>* offered = m_QuestInfoMap.FindNpcQuests(int32_t(npcTypeWord));
    if (!offered) return 0;
    for (size_t i = 0; i < offered->size(); ++i) {
        const CQuestInfo* info = m_QuestInfoMap.Find((*offered)[i]);
        if (!info) continue;
        const int level = info->GetQuestLevel();
        char prefix[32];
        if (level < 116) std::snprintf(prefix, sizeof prefix, "[%d] ", level);
        else std::snprintf(prefix, sizeof prefix, "(+%d) ", level - 115);
        const int rows = list.AddString((prefix + info->GetName()).c_str(), 18, true, 15, 0, 0, 2);
        rowEntries.insert(rowEntries.end(), size_t(rows > 0 ? rows : 0), int32_t(i));
    }
    return int(offered->size());
}

std::vector<int32_t> QuestSystemManager::NpcQuestGroups(uint32_t npcTypeWord) const {
    std::vector<int32_t> heads;
    CContentsManager* contents = CContentsManager::GetInstance();
    const std::vector<int32_t>* offered = m_QuestInfoMap.FindNpcQuests(int32_t(npcTypeWord));
    if (!offered || !contents || !contents->IsContentEnabled(73)) return heads;
    for (int32_t questId : *offered) {
        const CQuestInfo* info = m_QuestInfoMap.Find(questId);
        if (info && info->GetChainQuestId() > 0 && info->GetPrerequisiteQuestId() <= 0) heads.push_back(questId);
    }
    return heads;
}

void QuestSystemManager::GetNpcQuestGroupNames(uint32_t npcTypeWord, std::vector<std::string>& names) const {
    names.clear();
    for (int32_t questId : NpcQuestGroups(npcTypeWord)) names.push_back(m_QuestInfoMap.Find(questId)->GetName());
}

bool QuestSystemManager::StartNpcQuestGroup(uint32_t npcTypeWord, int index) {
    const std::vector<int32_t> heads = NpcQuestGroups(npcTypeWord);
    if (index < 0 || size_t(index) >= heads.size()) return false;
    return ShowQuestInfo(heads[size_t(index)], 0, 0);
}

int QuestSystemManager::GetCurrentQuestId() const {
    for (const auto& entry : m_progress) {
        const CQuestInfo* info = m_QuestInfoMap.Find(entry.first);
        if (info && info->GetClassChangeCode() != 255) return entry.first;
    }
    return -1;
}

bool QuestSystemManager::GetClassChangeState(int& state) const {
    const int questId = GetCurrentQuestId();
    const CPlayer* player = g_pPlayerEntity;
    if (questId == -1 || !player || player->GetLevel() <= 49 || !CPlayer::IsAdvancedClassType(player->GetTypeWord()))
        return false;
    state = m_QuestInfoMap.Find(questId)->GetClassChangeCode();
    return true;
}

bool QuestSystemManager::ShowQuestInfo(int questId, int x, int y) {
    if (!m_QuestInfoMap.Find(questId)) return false;
    m_infoQuestId = questId;
    CUIMgr* windows = CUIMgr::GetInstance();
    if (!windows) return true;
    windows->OpenWindow(87, 0);
    if (CUIBase* box = windows->FindWindowById(87)) box->SetPosition(x, y);
    return true;
}

void QuestSystemManager::ReevaluateQuests() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* tracker = ui ? dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(
                             ui->FindWindowById(KavelUIHelper::CUIQuestAlarmList::kWindowId))
                       : nullptr;
    if (tracker) tracker->RefreshList();
}
