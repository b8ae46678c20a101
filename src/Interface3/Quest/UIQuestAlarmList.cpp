#include "Interface3/Quest/UIQuestAlarmList.h"

#include "quest/QuestSystemManager.h"

namespace KavelUIHelper {

void CUIQuestAlarmList::RefreshList() {
    SetSelectedTab(m_selectedTab);
    m_rows.clear();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return;
    for (const auto& [questId, progress] : quests->GetQuestProgress()) m_rows.push_back(questId);
}

}  // namespace KavelUIHelper
