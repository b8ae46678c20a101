#pragma once
// Window 455, laid out by "quest_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIQuestAlarmList : public CUIBase {
public:
    static constexpr int kWindowId = 455;
    CUIQuestAlarmList() : CUIBase(kWindowId) { LoadLayout("quest_1.ui"); }
    // The tab the tracker lists (0 the tracked quests).
    int GetSelectedTab() const { return m_selectedTab; }
    void SetSelectedTab(int tab) { m_selectedTab = tab; }

private:
    int m_selectedTab = 0;
};

}  // namespace KavelUIHelper
