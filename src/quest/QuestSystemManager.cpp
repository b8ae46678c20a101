#include "quest/QuestSystemManager.h"

#include "Interface/UIMgr.h"
#include "app/DeveloperTrace.h"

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

void AchieveSystemManager::SetAchievements(const uint8_t* entries, int count) {
    m_done.clear();
    if (entries && count > 0) m_done.assign(entries, entries + size_t(count) * kEntrySize);
}

void AchieveSystemManager::AddAchievementProgress(int32_t id, const uint8_t* record, size_t size) {
    m_progress[id].assign(record, record + size);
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
