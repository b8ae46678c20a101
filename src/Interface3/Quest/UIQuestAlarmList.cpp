#include "Interface3/Quest/UIQuestAlarmList.h"

#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"

namespace KavelUIHelper {

void CUIQuestAlarmList::RefreshList() {
    SetSelectedTab(m_selectedTab);
    m_rows.clear();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return;
    for (const QuestSystem* quest : quests->GetAcceptedQuests()) m_rows.push_back(quest->GetQuestId());
}

}  // namespace KavelUIHelper
