#pragma once
// The quest and achievement managers as far as their definitions go: each owns the quest
// information map of its data file ("\data\quest.bin" kind 1, "\data\questAch.bin" kind 2).
#include "app/base/Singleton.h"
#include "quest/QuestInfo.h"

#include <string>

class QuestSystemManager : public Singleton<QuestSystemManager> {
public:
    // Reads dataRoot + "\data\quest.bin"; a file that cannot be read leaves the map empty and is reported.
    explicit QuestSystemManager(const std::string& dataRoot);
    virtual ~QuestSystemManager() = default;
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }
    // Shows a quest in the info box window (id 87) at (x, y); false, and nothing shown, for an
    // unknown quest id.
    bool ShowQuestInfo(int questId, int x, int y);
    int GetInfoQuestId() const { return m_infoQuestId; }

private:
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
    int m_infoQuestId = 0;
};

class AchieveSystemManager : public Singleton<AchieveSystemManager> {
public:
    // Reads dataRoot + "\data\questAch.bin", after the quest file (the later reward rate applies to both).
    explicit AchieveSystemManager(const std::string& dataRoot);
    virtual ~AchieveSystemManager() = default;
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }

private:
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
};

// Loads one quest data file into a map and reports the outcome; returns Load's result.
int LoadQuestDataFile(CQuestInfoMap& map, const std::string& path, int kind);
