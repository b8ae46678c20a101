#pragma once
// Window 455, laid out by "quest_1.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

namespace KavelUIHelper {

class CUIQuestAlarmList : public CUIBase {
public:
    static constexpr int kWindowId = 455;
    CUIQuestAlarmList() : CUIBase(kWindowId) { LoadLayout("quest_1.ui"); }
    // The tab the tracker lists (0 the tracked quests).
    int GetSelectedTab() const { return m_selectedTab; }
    void SetSelectedTab(int tab) { m_selectedTab = tab; }
    // Re-selects the current tab and rebuilds its rows from the quests under way.
    void RefreshList();
    const std::vector<int32_t>& GetRows() const { return m_rows; }

private:
    int m_selectedTab = 0;
    std::vector<int32_t> m_rows;  // quest ids in list order
};

}  // namespace KavelUIHelper
