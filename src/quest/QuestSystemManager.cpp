#include "quest/QuestSystemManager.h"
#include "Interface3/Quest/UIQuestAlarmList.h"

#include "EntityObject/Npc.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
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

namespace {
// An objective's report {i32 record id, byte objective number}; true once it is sent.
bool SendObjectiveReport(uint32_t opcode, const SubQuestData& objective) {
    uint8_t block[5];
    const uint32_t id = uint32_t(objective.GetQuestId());
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(id >> (8 * i));
    block[4] = objective.GetNumber();
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}
}  // namespace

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

bool QuestObjectiveProgress::IsDone(const CQuestInfoMap& infos, const Records& progress, size_t slots, int32_t id,
                                    int k) {
    auto at = progress.find(id);
    if (at == progress.end()) return false;
    const CQuestInfo* info = infos.Find(id);
    const int count = info ? info->GetObjectiveCount() : int(slots);
    if (k < 0 || k >= count || size_t(k) >= slots) return true;
    const size_t done = kObjectiveAt + size_t(k) * kObjectiveSize + 2;
    return done < at->second.size() && at->second[done] != 0;
}

void QuestObjectiveProgress::SetDone(Records& progress, size_t slots, int32_t id, int k) {
    auto at = progress.find(id);
    if (at == progress.end() || k < 0 || size_t(k) >= slots) return;
    const size_t done = kObjectiveAt + size_t(k) * kObjectiveSize + 2;
    if (done < at->second.size()) at->second[done] = 1;
}

int QuestObjectiveProgress::GetCount(const Records& progress, size_t slots, int32_t id, int k) {
    auto at = progress.find(id);
    if (at == progress.end() || k < 0 || size_t(k) >= slots) return 0;
    const size_t field = kObjectiveAt + size_t(k) * kObjectiveSize;
    if (field + 1 >= at->second.size()) return 0;
    return at->second[field] | (at->second[field + 1] << 8);
}

void QuestObjectiveProgress::SetCount(Records& progress, size_t slots, int32_t id, int k, int count) {
    auto at = progress.find(id);
    if (at == progress.end() || k < 0 || size_t(k) >= slots) return;
    const size_t field = kObjectiveAt + size_t(k) * kObjectiveSize;
    if (field + 1 >= at->second.size()) return;
    at->second[field] = uint8_t(count);
    at->second[field + 1] = uint8_t(count >> 8);
}

void QuestObjectiveProgress::NotifySubQuestEvent(const CQuestInfoMap& infos, Records& progress, size_t slots, int type,
                                                 int value, const CountChanged& changed) {
    (void)value;
    constexpr int kHoldItems = 101;
    for (const auto& entry : progress) {
        const int32_t id = entry.first;
        const CQuestInfo* info = infos.Find(id);
        if (!info) continue;
        const auto& objectives = info->GetObjectives();
        for (int k = 0; k < info->GetObjectiveCount() && size_t(k) < slots; ++k) {
            const SubQuestData& objective = *objectives[size_t(k)];
            if (objective.GetType() != type || IsDone(infos, progress, slots, id, k)) continue;
            // Prerequisites name record indexes; the done bytes follow the record's order.
            bool open = true;
            for (uint8_t required : objective.GetRequiredObjectives()) {
                if (required == 255) continue;
                for (int r = 0; r < info->GetObjectiveCount(); ++r)
                    if (objectives[size_t(r)]->GetNumber() == required && !IsDone(infos, progress, slots, id, r))
                        open = false;
            }
            if (!open || type != 3) continue;
            const int32_t* condition = objective.GetConditionValues();
            if (condition[0] != kHoldItems) continue;
            const int32_t itemType = condition[1], needed = condition[2];
            NuvorItemSlotManager* held = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
            if (!held || needed <= 0) continue;
            const int count = std::min(held->CountItemsByType(uint32_t(itemType)), int(needed));
            const int before = GetCount(progress, slots, id, k);
            if (count == before) continue;
            SetCount(progress, slots, id, k, count);
            if (changed) changed(objective, count, before, needed);
        }
    }
}

bool QuestSystemManager::IsSubQuestDone(int32_t questId, int k) const {
    return QuestObjectiveProgress::IsDone(m_QuestInfoMap, m_progress, kObjectiveSlots, questId, k);
}

void QuestSystemManager::CompleteObjective(int32_t questId, int index) {
    auto at = m_progress.find(questId);
    if (at == m_progress.end() || index < 0 || size_t(index) >= kObjectiveSlots) return;
    QuestObjectiveProgress::SetDone(m_progress, kObjectiveSlots, questId, index);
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
    return QuestObjectiveProgress::GetCount(m_progress, kObjectiveSlots, questId, index);
}

void QuestSystemManager::NotifySubQuestEvent(int type, int value) {
    QuestObjectiveProgress::NotifySubQuestEvent(
        m_QuestInfoMap, m_progress, kObjectiveSlots, type, value,
        [this](const SubQuestData& objective, int held, int before, int needed) {
            OnHeldItemsCounted(objective, held, before, needed);
        });
}

void QuestSystemManager::OnHeldItemsCounted(const SubQuestData& objective, int held, int before, int needed) {
    const int32_t itemType = objective.GetConditionValues()[1];
    if (held > before) {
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
        SendObjectiveReport(kQuestObjectiveDoneOpcode, objective);
    }
}

void AchieveSystemManager::SetAchievements(const uint8_t* entries, int count) {
    m_done.clear();
    if (entries && count > 0) m_done.assign(entries, entries + size_t(count) * kEntrySize);
}

void AchieveSystemManager::AddAchievementProgress(int32_t id, const uint8_t* record, size_t size) {
    m_progress[id].assign(record, record + size);
}

bool AchieveSystemManager::IsSubQuestDone(int32_t id, int k) const {
    return QuestObjectiveProgress::IsDone(m_QuestInfoMap, m_progress, kObjectiveSlots, id, k);
}

int AchieveSystemManager::GetObjectiveCount(int32_t id, int k) const {
    return QuestObjectiveProgress::GetCount(m_progress, kObjectiveSlots, id, k);
}

void AchieveSystemManager::NotifySubQuestEvent(int type, int value) {
    QuestObjectiveProgress::NotifySubQuestEvent(m_QuestInfoMap, m_progress, kObjectiveSlots, type, value,
                                                [this](const SubQuestData& objective, int held, int, int needed) {
                                                    if (held >= needed) QueueSubQuestCompletion(&objective);
                                                });
}

void AchieveSystemManager::QueueSubQuestCompletion(const SubQuestData* objective) {
    if (!objective || std::find(pendingSubQuests.begin(), pendingSubQuests.end(), objective) != pendingSubQuests.end())
        return;
    pendingSubQuests.push_back(objective);
    SendNextSubQuestCompletion();
}

void AchieveSystemManager::SendNextSubQuestCompletion() {
    // An objective whose achievement is no longer under way has nothing to report.
    while (!requestPending && !pendingSubQuests.empty()) {
        const SubQuestData* objective = pendingSubQuests.front();
        if (!m_progress.count(objective->GetQuestId()) || !m_QuestInfoMap.Find(objective->GetQuestId())) {
            pendingSubQuests.erase(pendingSubQuests.begin());
            continue;
        }
        // Without a sent report there is no answer to wait for; the objective stays queued.
        if (SendObjectiveReport(kAchieveObjectiveDoneOpcode, *objective)) requestPending = 1;
        return;
    }
}

namespace {
// The position of the objective the server knows by this record index, -1 when none.
int ObjectivePosition(const CQuestInfo* info, uint8_t index) {
    if (!info) return -1;
    for (int k = 0; k < info->GetObjectiveCount(); ++k)
        if (info->GetObjectives()[size_t(k)]->GetNumber() == index) return k;
    return -1;
}
}  // namespace

void AchieveSystemManager::OnSubQuestAnswer(uint8_t result, int32_t id, uint8_t index) {
    if (result != 0) {
        ShowAchieveResultError(result);
        const CQuestInfo* info = m_progress.count(id) ? m_QuestInfoMap.Find(id) : nullptr;
        const int k = ObjectivePosition(info, index);
        if (k >= 0) {
            auto at = std::find(pendingSubQuests.begin(), pendingSubQuests.end(), info->GetObjectives()[size_t(k)].get());
            if (at != pendingSubQuests.end()) pendingSubQuests.erase(at);
        }
    } else {
        CompleteSubQuest(id, index);
    }
    requestPending = 0;
    SendNextSubQuestCompletion();
}

void AchieveSystemManager::CompleteSubQuest(int32_t id, uint8_t index) {
    const CQuestInfo* info = m_progress.count(id) ? m_QuestInfoMap.Find(id) : nullptr;
    const int k = ObjectivePosition(info, index);
    if (k < 0) return;
    const SubQuestData* objective = info->GetObjectives()[size_t(k)].get();
    auto at = std::find(pendingSubQuests.begin(), pendingSubQuests.end(), objective);
    if (at != pendingSubQuests.end()) pendingSubQuests.erase(at);
    QuestObjectiveProgress::SetDone(m_progress, kObjectiveSlots, id, k);
    MainInterfaceClass* main = GetMainInterface();
    CQuestItemDisplayer* displayer = main ? main->GetQuestDisplayer() : nullptr;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (displayer && texts) {
        char line[1024];
        std::snprintf(line, sizeof line, "%s %s", objective->GetDescription().c_str(), texts->GetText(1100007));
        displayer->ShowText(line);
    }
}

void ShowAchieveResultError(int code) {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    int text = 1100019;
    if (code >= 10 && code <= 14) text = 2003103 + (code - 10);
    else if (code == 19) text = 1600022;
    else if (code == 29) text = 1400037;
    else if (code == 31) text = 1400036;
    if (text == 1100019) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(texts->GetText(text), 12);
    } else if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        boxes->ShowMsgBox(0, 25, 0, 0, 0, 0, 0, 0, texts->GetText(text), true, false);
    }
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

void QuestSystemManager::Clear() {
    m_completed.clear();
    m_progress.clear();
    m_baseValue = 0;
    m_infoQuestId = 0;
    m_talkedNpcTypes.clear();
    m_objectiveRecord = ObjectiveRecord{};
    m_killProgress = KillProgress{};
}
