#pragma once
// Window 455, laid out by "quest_1.ui": the quest tracker. Three tabs (accepted, could take now,
// completed) list quests in a tree grouped by the giving character's function text, narrowed by
// eight kind filters; a quest row shows the quest in window 458 (made here, kept beside the
// tracker), and the tick box of an accepted quest decides whether the summary window follows it.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CQuestInfo;
class CUIControlTree;
class CUITreeItem;

namespace KavelUIHelper {

class CUIQuestInfos;

class CUIQuestAlarmList : public CUIBase {
public:
    static constexpr int kWindowId = 455;
    static constexpr size_t kControls = 19;
    enum Control { kTitle = 0, kClose = 1, kFirstTab = 2, kFirstFilterButton = 5, kTree = 13, kCompletedCount = 14,
                   kQuestCount = 15, kIdleButton = 17, kEdit = 18 };
    // The filter button of filters 0 to 7.
    static constexpr int kFilterButtons[8] = {5, 7, 12, 6, 11, 8, 10, 9};

    explicit CUIQuestAlarmList(CUIMgr* manager = nullptr);

    int GetSelectedTab() const { return m_selectedTab; }
    void SetSelectedTab(int tab) { m_selectedTab = tab; }
    int GetFilter() const { return m_filter; }
    // Re-selects the current tab and rebuilds its rows, then the two counters.
    void RefreshList();
    void ShowTab(int tab);
    void ShowFilter(int tab, int filter);
    void UpdateQuestCounts();
    CUIControlTree* GetQuestTree() const;
    // The quest records of the rows in tree order (group rows left out).
    std::vector<const CQuestInfo*> GetRows() const;

    // Quest kinds and the texts of a row.
    static bool FilterAdmits(int filter, const CQuestInfo& record);
    static std::string GetQuestKindLabel(const CQuestInfo& record);
    static std::string LevelText(int questLevel);
    // The row colour index (13 white, 14 red, 15 green, 17 yellow, 20 grey) at player level L.
    static int RowColour(int requiredLevel, int questLevel, int playerLevel);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    // A tree release: a tick box sets the quest's followed flag; a quest row shows the quest in 458.
    void OnTreeClick(CUITreeItem* item, bool tickBoxHit);

private:
    struct GroupedQuest {
        const CQuestInfo* record;
        int colour;
        bool tick, ticked;
        std::string mark;
    };
    using Groups = std::vector<std::pair<std::string, std::vector<GroupedQuest>>>;
    void Fill(const Groups& groups, int filter);
    Groups AcceptedGroups() const;
    Groups AvailableGroups() const;
    Groups CompletedGroups() const;
    void ButtonLook(int control, bool current);
    CUIQuestInfos* Infos() const;

    CUIMgr* m_manager;
    int m_selectedTab = 0;
    int m_filter = 0;
    int m_dragX = 0, m_dragY = 0;
    bool m_dragged = false;
};

}  // namespace KavelUIHelper
